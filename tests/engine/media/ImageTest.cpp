/*
 * Checks pixel access, size limits, row order, flipping and block copies of Image, largely by
 * comparing whole pictures. Position-coded pictures from numbered make a misplaced pixel visible,
 * and the copy test measures copyRegion against expectedCopy, a slow model that visits each
 * destination pixel. The model runs first, because copyRegion changes its picture in place.
 */
#include "engine/media/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

// Every pixel different, so a misplaced copy shows.
Image numbered(int width, int height, std::uint8_t tag) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), tag, 255});
    return image;
}

TEST(Image, PixelsOutsideTheSidesReadTransparentAndIgnoreWrites) {
    Image image(3, 2, {1, 2, 3, 4});
    EXPECT_EQ(image.pixel(2, 1), (Rgba8{1, 2, 3, 4}));
    // Each pair lies just past one side of the 3 by 2 picture: left, right, bottom, top.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {3, 0}, {0, 2}, {0, -1}}) {
        image.setPixel(x, y, {9, 9, 9, 9});
        EXPECT_EQ(image.pixel(x, y), Rgba8{}) << x << "," << y;
    }
    EXPECT_EQ(image, Image(3, 2, {1, 2, 3, 4}));
}

TEST(Image, RefusesSidesOutOfRange) {
    EXPECT_THROW(Image(-1, 4), std::invalid_argument);
    EXPECT_THROW(Image(4, Image::kMaxSide + 1), std::invalid_argument);
    EXPECT_NO_THROW(Image(Image::kMaxSide, 1));

    // 24 bytes, enough for exactly six RGBA pixels.
    const std::vector<std::uint8_t> six(6 * 4);
    EXPECT_TRUE(Image::fromPixels(3, 2, six));
    EXPECT_FALSE(Image::fromPixels(2, 2, six));  // byte count does not match
    // The product of -3 and -2 is also 6, so a check of the byte count alone would accept these
    // sides.
    EXPECT_FALSE(Image::fromPixels(-3, -2, six));
}

TEST(Image, FromPixelsKeepsRowZeroAtTheTop) {
    const std::vector<std::uint8_t> rgba = {1, 1, 1, 1, 2, 2, 2, 2}; // 1x2: top pixel first
    const auto image = Image::fromPixels(1, 2, rgba);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixel(0, 0), (Rgba8{1, 1, 1, 1}));
    EXPECT_EQ(image->pixel(0, 1), (Rgba8{2, 2, 2, 2}));
}

TEST(Image, FlipVerticallySwapsRowsAndKeepsTheMiddleOne) {
    const Image original = numbered(3, 5, 0);
    Image flipped = original;
    flipped.flipVertically();
    // With five rows, row 0 trades with row 4 and row 2 maps to itself, since 4 - 2 is 2.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(flipped.pixel(x, y), original.pixel(x, 4 - y));
    flipped.flipVertically();
    EXPECT_EQ(flipped, original);
}

struct RegionCase {
    const char* label;
    int sourceX, sourceY, w, h, x, y;
    bool self; // copy within the destination picture itself
};

// Pixel by pixel over the destination, from an untouched copy of the source: what copyRegion must produce.
Image expectedCopy(const Image& destination, const Image& source, const RegionCase& c) {
    Image out = destination;
    for (int dy = 0; dy < out.height(); ++dy)
        for (int dx = 0; dx < out.width(); ++dx) {
            // Offsets within the block are 64-bit, so that adding them to a source position as low
            // as INT32_MIN, or comparing them with INT32_MAX, cannot overflow.
            const std::int64_t i = std::int64_t{dx} - c.x, j = std::int64_t{dy} - c.y;
            if (i < 0 || j < 0 || i >= c.w || j >= c.h) continue;
            // With sourceX -2 and x 0, destination column 0 asks for source column -2 and is left
            // alone, while column 2 receives source column 0. Clipping on the left therefore
            // shifts nothing.
            const std::int64_t sx = c.sourceX + i, sy = c.sourceY + j;
            if (sx < 0 || sy < 0 || sx >= source.width() || sy >= source.height()) continue;
            out.setPixel(dx, dy, source.pixel(static_cast<int>(sx), static_cast<int>(sy)));
        }
    return out;
}

TEST(Image, CopyRegionClipsToBothPictures) {
    const RegionCase cases[] = {
        {"inside", 1, 1, 3, 2, 4, 3, false},
        {"source hangs off the left and top", -2, -1, 4, 4, 0, 0, false},
        {"destination hangs off the right and bottom", 0, 0, 6, 6, 6, 5, false},
        {"destination starts before the picture", 2, 2, 5, 5, -3, -2, false},
        {"larger than both", -100, -100, 1000, 1000, -50, 3, false},
        {"entirely outside", 0, 0, 3, 3, 20, 20, false},
        {"empty block", 0, 0, 0, 3, 1, 1, false},
        {"extreme arguments", INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0, 0, false},
        {"self, overlapping downwards", 0, 0, 5, 4, 1, 2, true},
        {"self, overlapping upwards", 1, 2, 5, 4, 0, 0, true},
        {"self, sideways in one row", 0, 3, 6, 1, 2, 3, true},
    };
    // Tag 1 here and tag 2 in the destination tell copied pixels from untouched ones, even where x
    // and y agree.
    const Image source = numbered(6, 5, 1);
    for (const RegionCase& c : cases) {
        Image destination = numbered(8, 7, 2);
        // A separate copy taken before the call. In the self cases copyRegion writes into the
        // picture it reads from, and the expectation needs the pixels as they were.
        const Image reference = c.self ? destination : source;
        const Image expected = expectedCopy(destination, reference, c);
        destination.copyRegion(c.self ? destination : source, c.sourceX, c.sourceY, c.w, c.h, c.x, c.y);
        EXPECT_EQ(destination, expected) << c.label;
    }
}

} // namespace
} // namespace engine
