/*
 * Works out whether a frame is accepted and at what size. fit() refuses by pixel count first, then
 * leaves the size to scaledToFit().
 */
#include "engine/media/FrameBound.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/media/Png.h"

namespace engine {

FrameBound FrameBound::screen(int width, int height) {
    // An unknown screen gives the default bound, 4096x4096.
    if (width <= 0 || height <= 0) return {};
    return {width, height};
}

std::uint64_t FrameBound::refusedPast() const {
    // For 1280x720, four times the bound is 3686400 pixels, so the larger 4K count, 8294400,
    // applies unless Png::kMaxPixels is lower.
    return std::min(std::max(kRefusedBeyond * pixels(), kUltraHdPixels), Png::kMaxPixels);
}

std::optional<FrameSize> FrameBound::fit(FrameSize size) const {
    if (size.width <= 0 || size.height <= 0 || width <= 0 || height <= 0) return std::nullopt;
    if (std::uint64_t(size.width) * std::uint64_t(size.height) > refusedPast()) return std::nullopt;
    return scaledToFit(size);
}

FrameSize FrameBound::scaledToFit(FrameSize size) const {
    if (size.width <= 0 || size.height <= 0 || width <= 0 || height <= 0) return size;
    // Comparing long with long and short with short ignores orientation: 2160x3840 in 1920x1080
    // scales by 0.5 to 1080x1920.
    const double longSide = std::max(size.width, size.height), shortSide = std::min(size.width, size.height);
    const double boundLong = std::max(width, height), boundShort = std::min(width, height);
    const double scale = std::min({1.0, boundLong / longSide, boundShort / shortSide});
    if (scale >= 1) return size;
    return {std::max(1, static_cast<int>(std::floor(size.width * scale))),
            std::max(1, static_cast<int>(std::floor(size.height * scale)))};
}

std::string FrameBound::text() const { return concat(width, "x", height); }

} // namespace engine
