/*
 * Shrinks a picture fed to it one source row at a time, holding only the result and one row of
 * sums. addRow gathers alpha-weighted sums for a result row and flushRow turns them into pixels
 * when a source row of another result row arrives. Interlaced rows go to addPassRow instead, which
 * picks single pixels and leaves the sums alone. take() flushes the last row and hands the result
 * over, so it comes after all rows and only once.
 */
#include "engine/media/RowDownsampler.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

constexpr std::size_t kSums = 5;  // r×a, g×a, b×a, a, count

} // namespace

RowDownsampler::RowDownsampler(int sourceWidth, int sourceHeight, int width, int height)
    : sourceWidth_(sourceWidth), sourceHeight_(sourceHeight) {
    // Never enlarging means every result pixel has at least one source column and row.
    if (width < 1 || height < 1 || width > sourceWidth || height > sourceHeight || sourceWidth > Image::kMaxSide ||
        sourceHeight > Image::kMaxSide)
        throw std::invalid_argument("downsampling to a size that is not smaller");
    result_ = Image(width, height);
    // Source column x goes to result column x * width / sourceWidth (rounded down).
    runStart_.resize(static_cast<std::size_t>(width) + 1);
    // Each start is c * sourceWidth / width rounded up. From 10 columns to 4 the starts are 0, 3,
    // 5, 8 and 10, giving runs of 3, 2, 3 and 2; the extra last entry closes the final run.
    for (int c = 0; c <= width; ++c)
        runStart_[static_cast<std::size_t>(c)] =
            static_cast<std::uint32_t>((std::int64_t{c} * sourceWidth + width - 1) / width);
    sums_.assign(static_cast<std::size_t>(width) * kSums, 0);
}

std::size_t RowDownsampler::scratchBytes() const {
    return runStart_.capacity() * sizeof(runStart_[0]) + sums_.capacity() * sizeof(sums_[0]);
}

void RowDownsampler::addRow(int y, std::span<const std::uint8_t> rgba) {
    if (y < 0 || y >= sourceHeight_ || rgba.size() < static_cast<std::size_t>(sourceWidth_) * 4) return;
    const int row = static_cast<int>(std::int64_t{y} * result_.height() / sourceHeight_);
    // Source rows of one result row must come together: returning to a flushed row would overwrite
    // its pixels.
    if (row != row_) {
        flushRow();
        row_ = row;
    }
    // Each result column's source columns are adjacent: their sums are taken in registers and
    // added once, rather than each pixel going to the row's sums in memory.
    const std::uint8_t* p = rgba.data();
    for (std::size_t c = 0; c + 1 < runStart_.size(); ++c) {
        std::uint64_t r = 0, g = 0, b = 0, a = 0;
        const std::uint32_t n = runStart_[c + 1] - runStart_[c];
        for (std::uint32_t i = 0; i < n; ++i, p += 4) {
            // Colours weighted by alpha, so a transparent pixel lends the mean no colour.
            r += std::uint32_t{p[0]} * p[3];
            g += std::uint32_t{p[1]} * p[3];
            b += std::uint32_t{p[2]} * p[3];
            a += p[3];
        }
        std::uint64_t* s = sums_.data() + c * kSums;
        s[0] += r;
        s[1] += g;
        s[2] += b;
        s[3] += a;
        s[4] += n;
    }
}

void RowDownsampler::flushRow() {
    if (row_ < 0) return;
    for (int x = 0; x < result_.width(); ++x) {
        std::uint64_t* s = sums_.data() + static_cast<std::size_t>(x) * kSums;
        if (s[4] == 0) continue;
        const std::uint64_t alpha = s[3];
        // Blocks of up to about 66,000 pixels (every screen's) keep their sums in 32 bits, whose
        // divisions cost the processor less; the quotient is the same.
        const bool narrow = s[0] + alpha < (std::uint64_t{1} << 32) && s[1] + alpha < (std::uint64_t{1} << 32) &&
                            s[2] + alpha < (std::uint64_t{1} << 32);
        auto colour = [&](std::uint64_t sum) {
            // Wholly transparent blocks have no colour weight to divide by and become clear black.
            if (alpha == 0) return std::uint8_t{0};
            // Half the divisor is added to round to nearest. Red 200 at alpha 255 beside a clear
            // pixel sums to 51,000, and (51,000 + 127) / 255 gives 200; the alpha becomes (255 +
            // 1) / 2 = 128.
            if (narrow)
                return static_cast<std::uint8_t>(static_cast<std::uint32_t>(sum + alpha / 2) / static_cast<std::uint32_t>(alpha));
            return static_cast<std::uint8_t>((sum + alpha / 2) / alpha);
        };
        result_.setPixel(x, row_, {colour(s[0]), colour(s[1]), colour(s[2]),
                                   static_cast<std::uint8_t>((alpha + s[4] / 2) / s[4])});
        std::fill(s, s + kSums, 0);
    }
    // Marks that nothing is pending, so another flush does nothing.
    row_ = -1;
}

// The source row at the middle of a result row: 10 rows into 4 give 1, 3, 6 and 8.
std::int64_t RowDownsampler::centreOfRow(int row) const {
    return (2 * std::int64_t{row} + 1) * sourceHeight_ / (2 * std::int64_t{result_.height()});
}

// Keeps just the source pixel at each result pixel's centre, without averaging, so passes may
// bring rows in any order.
void RowDownsampler::addPassRow(int y, std::span<const std::uint8_t> rgba, int firstX, int stepX) {
    if (y < 0 || y >= sourceHeight_ || stepX < 1 || rgba.size() < static_cast<std::size_t>(sourceWidth_) * 4) return;
    const int row = static_cast<int>(std::int64_t{y} * result_.height() / sourceHeight_);
    if (centreOfRow(row) != y) return;
    const std::int64_t width = result_.width();
    for (int x = 0; x < width; ++x) {
        const std::int64_t centre = (2 * std::int64_t{x} + 1) * sourceWidth_ / (2 * width);
        // Centre column 12 is in a pass starting at 4 with step 8; column 10 is not and waits for
        // another pass.
        if (centre < firstX || (centre - firstX) % stepX != 0) continue;
        const std::uint8_t* p = rgba.data() + centre * 4;
        result_.setPixel(x, row, {p[0], p[1], p[2], p[3]});
    }
}

std::pair<int, int> RowDownsampler::sidesAtScale(int width, int height, double scale) {
    // Written as a negation so that NaN also returns the full size.
    if (!(scale > 0) || scale >= 1) return {width, height};
    return {std::clamp(static_cast<int>(std::lround(width * scale)), 1, width),
            std::clamp(static_cast<int>(std::lround(height * scale)), 1, height)};
}

Image RowDownsampler::atScale(const Image& picture, double scale) {
    const auto [width, height] = sidesAtScale(picture.width(), picture.height(), scale);
    if (picture.empty() || (width == picture.width() && height == picture.height())) return picture;
    RowDownsampler downsampler(picture.width(), picture.height(), width, height);
    const std::span<const std::uint8_t> rows = picture.bytes();
    for (int y = 0; y < picture.height(); ++y)
        downsampler.addRow(y, rows.subspan(static_cast<std::size_t>(y) * picture.stride(), picture.stride()));
    return downsampler.take();
}

Image RowDownsampler::take() {
    // addRow flushes only when the next result row begins, so the last one is still in the sums.
    flushRow();
    return std::move(result_);
}

} // namespace engine
