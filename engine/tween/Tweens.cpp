#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

TweenSystem& tweens() { return TweenSystem::of(World::current()); }

} // namespace

TweenId Tweens::to(SceneObject& target, TweenProperty property, Vec3 value, float seconds, int easeCode,
                   std::function<void()> onComplete, const AnimationCurve* curve) {
    return tweens().to(target, property, value, seconds, Ease(easeCode, curve), std::move(onComplete));
}

TweenId Tweens::to(SceneObject& target, std::string_view property, Vec3 value, float seconds, int easeCode,
                   std::function<void()> onComplete, const AnimationCurve* curve) {
    const auto named = tweenPropertyNamed(property);
    if (!named) {
        Log::error(concat("tween: no property \"", property, "\" to tween on \"", target.path(), "\""));
        return 0;
    }
    return to(target, *named, value, seconds, easeCode, std::move(onComplete), curve);
}

TweenId Tweens::value(Component& owner, float from, float to, float seconds, int easeCode,
                      std::function<void(float)> setter, std::function<void()> onComplete,
                      const AnimationCurve* curve) {
    return tweens().value(owner, from, to, seconds, Ease(easeCode, curve), std::move(setter), std::move(onComplete));
}

bool Tweens::cancel(TweenId id) { return tweens().cancel(id); }

std::size_t Tweens::cancelAll(const SceneObject& target) { return tweens().cancelAll(target); }

bool Tweens::isRunning(TweenId id) { return tweens().isRunning(id); }

} // namespace engine
