#include "engine/media/CameraFrameCopy.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

// Four pixels at a time in the compiler's portable vectors (SSE2 on x86-64, NEON on arm64).
using Words = std::uint32_t __attribute__((vector_size(16)));

// RGBA pixels read as words, made opaque ARGB8888 words (0xFFRRGGBB).
template <typename W>
inline W argbOf(W rgba) {
    if constexpr (std::endian::native == std::endian::little)
        return (rgba & 0x0000ff00u) | ((rgba >> 16) & 0xffu) | ((rgba & 0xffu) << 16) | 0xff000000u;  // ABGR -> ARGB
    else
        return (rgba >> 8) | 0xff000000u;  // RGBA -> ARGB
}

inline Words reversed(Words w) {
#if defined(__clang__)
    return __builtin_shufflevector(w, w, 3, 2, 1, 0);
#else
    return __builtin_shuffle(w, Words{3, 2, 1, 0});
#endif
}

template <typename T>
inline T load(const std::uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <typename T>
inline void store(std::uint8_t* at, T value) {
    std::memcpy(at, &value, sizeof value);
}

void copyRow(const std::uint8_t* from, std::uint8_t* to, int width) {
    int x = 0;
    for (; x + 4 <= width; x += 4) store(to + 4 * x, argbOf(load<Words>(from + 4 * x)));
    for (; x < width; ++x) store(to + 4 * x, argbOf(load<std::uint32_t>(from + 4 * x)));
}

// Pixel x lands at width - 1 - x: four read from the left go, reversed, four in from the right.
void copyRowMirrored(const std::uint8_t* from, std::uint8_t* to, int width) {
    int x = 0;
    for (; x + 4 <= width; x += 4) store(to + 4 * (width - 4 - x), reversed(argbOf(load<Words>(from + 4 * x))));
    for (; x < width; ++x) store(to + 4 * (width - 1 - x), argbOf(load<std::uint32_t>(from + 4 * x)));
}

} // namespace

void turnFrameForScreen(Image& frame) {
    std::uint8_t* pixels = frame.bytes().data();
    // Each word is read before it is written back in its own place.
    for (int y = 0; y < frame.height(); ++y) copyRow(pixels + frame.stride() * static_cast<std::size_t>(y),
                                                     pixels + frame.stride() * static_cast<std::size_t>(y), frame.width());
}

void copyFrameForScreen(const Image& from, Image& to, bool mirrored) {
    if (to.width() != from.width() || to.height() != from.height()) to = Image(from.width(), from.height());
    const int w = from.width();
    const std::uint8_t* source = from.bytes().data();
    std::uint8_t* target = to.bytes().data();
    for (int y = 0; y < from.height(); ++y) {
        const std::size_t row = from.stride() * static_cast<std::size_t>(y);
        if (mirrored)
            copyRowMirrored(source + row, target + row, w);
        else
            copyRow(source + row, target + row, w);
    }
}

} // namespace engine
