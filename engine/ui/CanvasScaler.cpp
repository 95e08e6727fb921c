/*
 * Turns a screen size into pixels per canvas unit, from a fixed factor or from the screen's ratio
 * to the reference resolution. A zero or negative factor or size gives 1.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"

namespace engine {

static const Registration<CanvasScaler> registration("CanvasScaler", [](TypeBuilder<CanvasScaler>& t) {
    t.field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .field("scaleFactor", &CanvasScaler::scaleFactor)
        .field("referenceResolution", &CanvasScaler::referenceResolution)
        .field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    t.op("SetMatchWidthOrHeight", &CanvasScaler::setMatchWidthOrHeight);
});

float CanvasScaler::scaleFor(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const Vec2 ratio = screen / referenceResolution;
    switch (screenMatchMode) {
    // The smaller ratio keeps the whole reference area on screen: 1600x600 against 800x600 gives 1
    // here and 2 for Shrink.
    case ScreenMatchMode::Expand: return std::min(ratio.x, ratio.y);
    case ScreenMatchMode::Shrink: return std::max(ratio.x, ratio.y);
    case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Ratios 2 and 0.5 have logs 1 and -1; a match of 0.5 averages them to 0, so the scale is 1.
    const float logAverage = std::lerp(std::log2(ratio.x), std::log2(ratio.y), match);
    return std::exp2(logAverage);
}

} // namespace engine
