#pragma once
// Makes a smaller picture out of the rows of a larger one as they are decoded, so a large
// picture costs only the small one and a row of sums, never its own size.
//
// Rows that arrive in order, top first, are box-filtered: each pixel of the result is the mean
// of the block of source pixels it covers. The rows of an interlaced picture arrive in seven
// passes, none complete before the last; for those each result pixel takes the source pixel at
// the centre of its block.
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/media/Image.h"

namespace engine {

class RowDownsampler {
public:
    // Result sides in [1, source side]; sides of the source up to Image::kMaxSide.
    RowDownsampler(int sourceWidth, int sourceHeight, int width, int height);
    // The sides of a picture at `scale` of its own, each at least one pixel; whole outside (0, 1).
    static std::pair<int, int> sidesAtScale(int width, int height, double scale);
    // The whole of `picture` box-filtered to sidesAtScale (a copy when that is its own size).
    static Image atScale(const Image& picture, double scale);

    // Source row `y` (RGBA8, the source's width); rows in order, each once.
    void addRow(int y, std::span<const std::uint8_t> rgba);
    // The pixels of source row `y` that one interlace pass holds: columns firstX, firstX + stepX ...
    void addPassRow(int y, std::span<const std::uint8_t> rgba, int firstX, int stepX);

    // The result; rows that got no source pixels stay transparent black.
    Image take();

    // What it holds besides the result: the column table and the row of sums.
    std::size_t scratchBytes() const;

private:
    void flushRow();
    std::int64_t centreOfRow(int row) const;

    int sourceWidth_, sourceHeight_;
    Image result_;
    std::vector<std::uint32_t> runStart_;  // first source column of each result column, then the width
    std::vector<std::uint64_t> sums_;    // per result column: r, g, b, a, pixel count
    int row_ = -1;                       // result row the sums belong to
};

} // namespace engine
