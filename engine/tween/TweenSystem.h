#pragma once
// Runs the tweens of one world, in the systems' update stage of each frame (after the
// components' updates, before the timed sequences resume).
//
// A tween begins at the moment it is asked for: its start value is read then, and its clock
// counts the scaled game time of the frames that follow (one asked for during a frame's updates
// does not also take that frame's delta time). When the clock reaches the duration the end value
// is set exactly and then the completion callback runs; a zero duration does this at the next
// update stage. Several tweens on one property run side by side and are applied each frame in
// the order they began, so the one begun last wins. A tween whose target (or owner, for value
// tweens) is destroyed, or about to be, ends silently without touching it; an inactive target
// keeps moving. Only cancel and cancelAll stop a running tween early, without its callback.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenProperty.h"

namespace engine {

// 0 is no tween.
using TweenId = std::uint64_t;

class TweenSystem : public WorldSystem {
public:
    // The world's tween system (every world starts with one; it is added back if it was removed).
    static TweenSystem& of(World& world);

    // 0 when nothing was started: the target is destroyed, or has no UI rectangle for
    // AnchoredPosition (an error line). For AnchoredPosition only x and y of the value count.
    TweenId to(SceneObject& target, TweenProperty property, Vec3 value, float seconds, Ease ease,
               std::function<void()> onComplete = {});
    // Calls setter with the eased value each frame (exactly `to` at the end). An exception from
    // the setter is logged and ends the tween without its callback. A component's own destroy
    // is not visible until it is carried out at the end of the frame, so the setter may still
    // run in the frame the owner was destroyed in (not if its object is being destroyed).
    TweenId value(Component& owner, float from, float to, float seconds, Ease ease,
                  std::function<void(float)> setter, std::function<void()> onComplete = {});

    // True if the tween was still running (or its callback not yet called); it stops where it is.
    bool cancel(TweenId id);
    // Cancels the tweens of this target and the value tweens of its components; returns how many.
    std::size_t cancelAll(const SceneObject& target);
    bool isRunning(TweenId id) const;
    std::size_t runningCount() const;

    void update(World& world) override;

private:
    struct Tween;
    TweenId add(std::shared_ptr<Tween> tween, float seconds, std::function<void()> onComplete);
    static bool alive(const Tween& tween);
    static bool apply(Tween& tween, float progress);
    static void complete(Tween& tween);

    std::vector<std::shared_ptr<Tween>> tweens_;
    TweenId nextId_ = 1;
};

} // namespace engine
