#pragma once
// Sets how many screen pixels one canvas unit takes: a constant factor, or a factor that makes a
// layout made for a reference resolution fit the screen, matching its width, its height or a
// blend of the two (blended in log space, so halving one side and doubling the other cancel out).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;                    // ConstantPixelSize
    Vec2 referenceResolution{800, 600};       // ScaleWithScreenSize
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;             // 0 width … 1 height

    // Screen pixels per canvas unit for a screen of this size.
    float scaleFor(Vec2 screenSize) const;
    void setMatchWidthOrHeight(float match) { matchWidthOrHeight = match; }
};

} // namespace engine
