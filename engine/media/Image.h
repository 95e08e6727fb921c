#pragma once
// Pixels in memory: RGBA8, row-major, tightly packed, row 0 at the top (as PNG stores them).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

struct Rgba8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

class Image {
public:
    // The largest side any picture may have; anything larger is refused where it comes in.
    static constexpr int kMaxSide = 16384;
    static constexpr int kBytesPerPixel = 4;

    Image() = default;
    // Sides must be in [0, kMaxSide]; anything else is a programming error (std::invalid_argument).
    Image(int width, int height, Rgba8 fill = {});

    // Tightly packed RGBA8 rows; nullopt (and a log line) when the sides or the byte count are wrong.
    static std::optional<Image> fromPixels(int width, int height, std::span<const std::uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Outside the picture: reads give transparent black, writes are ignored.
    Rgba8 pixel(int x, int y) const;
    void setPixel(int x, int y, Rgba8 colour);
    void fill(Rgba8 colour);

    // Copies the w x h block of `source` at (sourceX, sourceY) to (x, y) here, clipped to both
    // pictures. `source` may be this picture, with overlapping blocks.
    void copyRegion(const Image& source, int sourceX, int sourceY, int w, int h, int x, int y);
    void flipVertically();

    std::size_t stride() const { return static_cast<std::size_t>(width_) * kBytesPerPixel; }
    // Row y's pixels; y must be in [0, height).
    std::span<std::uint8_t> row(int y) { return std::span(pixels_).subspan(offset(0, y), stride()); }
    std::span<const std::uint8_t> bytes() const { return pixels_; }
    std::span<std::uint8_t> bytes() { return pixels_; }

    friend bool operator==(const Image&, const Image&) = default;

private:
    std::size_t offset(int x, int y) const {
        return static_cast<std::size_t>(y) * stride() + static_cast<std::size_t>(x) * kBytesPerPixel;
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

} // namespace engine
