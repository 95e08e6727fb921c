#pragma once
// The tweening service as components call it; speaks to the TweenSystem of the target's (or
// owner's) world, and of the current world for calls that name only a tween (see TweenSystem.h
// for when tweens advance, end and call back).
//
//   Tweens::to(box, "localScale", Vec3(1), 0.6f, ease::BackInOut, [this] { podeClicar = true; });
//   Tweens::value(*this, 1, 0, 0.5f, ease::Linear, [this](float a) { setAlpha(a); });
#include <functional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenProperty.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

class Tweens {
public:
    // easeCode as in Ease.h; `curve` is used (and copied) for code 31.
    static TweenId to(SceneObject& target, TweenProperty property, Vec3 value, float seconds, int easeCode,
                      std::function<void()> onComplete = {}, const AnimationCurve* curve = nullptr);
    // By name: "localScale", "anchoredPosition", "localPosition", "rotation". An unknown name
    // starts nothing (0) and logs an error.
    static TweenId to(SceneObject& target, std::string_view property, Vec3 value, float seconds, int easeCode,
                      std::function<void()> onComplete = {}, const AnimationCurve* curve = nullptr);
    // Anything else (alpha, fill amount): setter gets the eased value each frame. Stops silently
    // when the owner is destroyed.
    static TweenId value(Component& owner, float from, float to, float seconds, int easeCode,
                         std::function<void(float)> setter, std::function<void()> onComplete = {},
                         const AnimationCurve* curve = nullptr);

    // For the engine's own use; the system's components never cancel a tween.
    static bool cancel(TweenId id);
    static std::size_t cancelAll(const SceneObject& target);
    static bool isRunning(TweenId id);
};

} // namespace engine
