/*
 * The entry point for callers that hold an object or component and a numeric ease code. Each call
 * finds the tween system of the right world, turns the code and optional curve into an Ease where
 * one is needed, and forwards the rest. Ids and refusals come back from that system unchanged.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

// The tweens of the world the target or owner lives in; the current world for one that lives in
// none, and for the calls that name only a tween.
TweenSystem& tweens(World* world = nullptr) { return TweenSystem::of(world ? *world : World::current()); }

} // namespace

TweenId Tweens::to(SceneObject& target, TweenProperty property, Vec3 value, float seconds, int easeCode,
                   std::function<void()> onComplete, const AnimationCurve* curve) {
    // The Ease copies the curve here, so the caller's curve need only last for this call.
    return tweens(target.world()).to(target, property, value, seconds, Ease(easeCode, curve), std::move(onComplete));
}

// Resolves the name and goes on to the overload above; an unknown name is logged and gives 0, with
// no callback.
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
    return tweens(owner.world()).value(owner, from, to, seconds, Ease(easeCode, curve), std::move(setter),
                                       std::move(onComplete));
}

// An id does not tell its world, so the lookup goes to the current one.
bool Tweens::cancel(TweenId id) { return tweens().cancel(id); }

std::size_t Tweens::cancelAll(const SceneObject& target) { return tweens(target.world()).cancelAll(target); }

bool Tweens::isRunning(TweenId id) { return tweens().isRunning(id); }

} // namespace engine
