#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/media/RowDownsampler.h"

using engine::Image;
using engine::RowDownsampler;

namespace {

// The mean the downsampler promises, worked out the long way: result pixel (c, r) takes every
// source pixel (x, y) with x * width / sourceWidth == c and y * height / sourceHeight == r,
// colours weighted by alpha, rounded to nearest.
Image blockMeans(const Image& source, int width, int height) {
    Image out(width, height);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            std::uint64_t sum[4] = {0, 0, 0, 0}, n = 0;
            for (int y = 0; y < source.height(); ++y)
                for (int x = 0; x < source.width(); ++x) {
                    if (std::int64_t{x} * width / source.width() != c || std::int64_t{y} * height / source.height() != r)
                        continue;
                    const auto p = source.pixel(x, y);
                    sum[0] += std::uint64_t{p.r} * p.a;
                    sum[1] += std::uint64_t{p.g} * p.a;
                    sum[2] += std::uint64_t{p.b} * p.a;
                    sum[3] += p.a;
                    ++n;
                }
            auto colour = [&](std::uint64_t s) {
                return sum[3] == 0 ? std::uint8_t{0} : static_cast<std::uint8_t>((s + sum[3] / 2) / sum[3]);
            };
            out.setPixel(c, r, {colour(sum[0]), colour(sum[1]), colour(sum[2]), static_cast<std::uint8_t>((sum[3] + n / 2) / n)});
        }
    return out;
}

} // namespace

// Block sizes that divide evenly and that do not, down to one pixel, with transparent and
// half-transparent pixels among opaque ones.
TEST(RowDownsampler, EachPixelIsTheAlphaWeightedMeanOfItsBlock) {
    struct Case {
        int sourceWidth, sourceHeight, width, height;
    };
    const Case cases[] = {{4, 4, 2, 2}, {5, 3, 2, 2}, {7, 5, 3, 4}, {64, 9, 63, 2}, {13, 11, 1, 1}, {6, 6, 6, 6}, {2208, 3, 1280, 2}};
    std::mt19937 random(3);
    for (const Case& c : cases) {
        Image source(c.sourceWidth, c.sourceHeight);
        for (int y = 0; y < c.sourceHeight; ++y)
            for (int x = 0; x < c.sourceWidth; ++x) {
                const std::uint8_t alpha = std::array<std::uint8_t, 4>{0, 128, 255, 255}[random() % 4];
                source.setPixel(x, y, {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                                       static_cast<std::uint8_t>(random()), alpha});
            }
        RowDownsampler down(c.sourceWidth, c.sourceHeight, c.width, c.height);
        for (int y = 0; y < c.sourceHeight; ++y)
            down.addRow(y, std::span(source.bytes().data() + static_cast<std::size_t>(y) * source.stride(), source.stride()));
        const Image result = down.take();
        const Image expected = blockMeans(source, c.width, c.height);
        ASSERT_EQ(result.width(), c.width);
        ASSERT_EQ(result.height(), c.height);
        EXPECT_TRUE(std::equal(result.bytes().begin(), result.bytes().end(), expected.bytes().begin()))
            << c.sourceWidth << "x" << c.sourceHeight << " -> " << c.width << "x" << c.height;
    }
}
