/*
 * Holds a picture in one byte vector whose length is always width x height x 4, and edits it in
 * place. Sides are checked on the way in: the constructor throws, while fromPixels logs and
 * returns nothing. The private offset() checks nothing, so the pixel methods test contains() and
 * copyRegion clips before they form a pointer.
 */
#include "engine/media/Image.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Zero is allowed and gives an empty picture. At the upper limit the buffer takes 16384 x 16384 x
// 4 = 2^30 bytes.
bool validSides(int width, int height) {
    return width >= 0 && height >= 0 && width <= Image::kMaxSide && height <= Image::kMaxSide;
}

} // namespace

Image::Image(int width, int height, Rgba8 fill) {
    if (!validSides(width, height)) {
        throw std::invalid_argument(concat("image sides out of range: ", width, "x", height));
    }
    width_ = width;
    height_ = height;
    pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kBytesPerPixel);
    // The parameter hides the method of the same name, hence the explicit this.
    this->fill(fill);
}

std::optional<Image> Image::fromPixels(int width, int height, std::span<const std::uint8_t> rgba) {
    if (!validSides(width, height)) {
        Log::warning(concat("image: refused pixels of ", width, "x", height, " (sides must be 0..", kMaxSide, ")"));
        return std::nullopt;
    }
    // Widened before multiplying, so the product is not computed in int. A 2x3 picture needs 24
    // bytes.
    const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kBytesPerPixel;
    if (rgba.size() != expected) {
        Log::warning(concat("image: ", width, "x", height, " RGBA8 needs ", expected, " bytes, got ", rgba.size()));
        return std::nullopt;
    }
    Image image;
    image.width_ = width;
    image.height_ = height;
    image.pixels_.assign(rgba.begin(), rgba.end());
    return image;
}

Rgba8 Image::pixel(int x, int y) const {
    if (!contains(x, y)) return {};
    const std::uint8_t* p = pixels_.data() + offset(x, y);
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Rgba8 colour) {
    if (!contains(x, y)) return;
    std::uint8_t* p = pixels_.data() + offset(x, y);
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = colour.a;
}

void Image::fill(Rgba8 colour) {
    const std::uint8_t texel[kBytesPerPixel] = {colour.r, colour.g, colour.b, colour.a};
    for (std::size_t i = 0; i < pixels_.size(); i += kBytesPerPixel) {
        std::memcpy(pixels_.data() + i, texel, kBytesPerPixel);
    }
}

void Image::copyRegion(const Image& source, int sourceX, int sourceY, int w, int h, int x, int y) {
    // 64-bit arithmetic so extreme arguments clip instead of overflowing.
    std::int64_t sx = sourceX, sy = sourceY, dx = x, dy = y, cw = w, ch = h;
    // A negative start on one side moves the other side's start by the same amount and shrinks the
    // block. With sourceX -2, x 1 and w 5, the copy becomes 3 pixels from column 0 to column 3.
    if (sx < 0) { dx -= sx; cw += sx; sx = 0; }
    if (sy < 0) { dy -= sy; ch += sy; sy = 0; }
    // These steps only raise sx and sy, so the source starts fixed above stay at 0 or more.
    if (dx < 0) { sx -= dx; cw += dx; dx = 0; }
    if (dy < 0) { sy -= dy; ch += dy; dy = 0; }
    // A start beyond the far edge makes the size negative, which the next check turns into no
    // copy. After that check the starts lie inside both pictures, so narrowing them to int loses
    // nothing.
    cw = std::min({cw, std::int64_t{source.width_} - sx, std::int64_t{width_} - dx});
    ch = std::min({ch, std::int64_t{source.height_} - sy, std::int64_t{height_} - dy});
    if (cw <= 0 || ch <= 0) return;

    const std::size_t rowBytes = static_cast<std::size_t>(cw) * kBytesPerPixel;
    // Within one picture, walk rows away from the overlap so no row is read after being written.
    const bool bottomUp = &source == this && dy > sy;
    for (std::int64_t i = 0; i < ch; ++i) {
        const std::int64_t row = bottomUp ? ch - 1 - i : i;
        const std::uint8_t* from = source.pixels_.data() + source.offset(static_cast<int>(sx), static_cast<int>(sy + row));
        std::uint8_t* to = pixels_.data() + offset(static_cast<int>(dx), static_cast<int>(dy + row));
        // The row order handles vertical overlap; memmove handles a sideways shift within one row.
        std::memmove(to, from, rowBytes);
    }
}

void Image::flipVertically() {
    const std::size_t rowBytes = stride();
    // Five rows swap 0 with 4 and 1 with 3, leaving row 2 in place. A height of 0 starts with
    // bottom at -1 and swaps nothing.
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels_.begin() + static_cast<std::ptrdiff_t>(offset(0, top)),
                         pixels_.begin() + static_cast<std::ptrdiff_t>(offset(0, top) + rowBytes),
                         pixels_.begin() + static_cast<std::ptrdiff_t>(offset(0, bottom)));
    }
}

} // namespace engine
