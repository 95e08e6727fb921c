/*
 * Pulses the object's scale by a chain of tweens, each one's completion starting the next in the
 * opposite direction. Stopping cancels the current tween and changes the run number.
 */
#include "engine/tween/RunScale.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace engine {

static const Registration<RunScale> registration("RunScale", [](TypeBuilder<RunScale>& t) {
    t.field("amount", &RunScale::amount).field("seconds", &RunScale::seconds);
});

void RunScale::setRunning(bool running) {
    // A repeated call must end here: a second start would take a scale in mid-pulse as the resting
    // one.
    if (running == running_) return;
    running_ = running;
    ++run_;
    stopTween();
    if (running) {
        rest_ = object().localScale();
        pulse(true);
    } else if (isActiveAndEnabled()) {
        tween_ = Tweens::to(object(), TweenProperty::LocalScale, rest_, seconds * 0.5f, ease::SineOut);
    } else {
        object().setLocalScale(rest_);
    }
}

void RunScale::pulse(bool grow) {
    // With amount 0.12 a resting scale of 1 grows to 1.12.
    const Vec3 to = grow ? rest_ * (1 + amount) : rest_;
    const std::uint64_t run = run_;
    Ref<RunScale> self(this);
    tween_ = Tweens::to(object(), TweenProperty::LocalScale, to, seconds, ease::SineInOut, [self, run, grow] {
        if (RunScale* s = self.get(); s && s->running_ && s->run_ == run) s->pulse(!grow);
    });
}

void RunScale::stopTween() {
    if (tween_) Tweens::cancel(tween_);
    tween_ = 0;
}

void RunScale::onDisable() {
    if (!running_) return;
    stopTween();
    ++run_;
    // Disabling snaps back instead of easing, and the pulse needs a new setRunning(true)
    // afterwards.
    object().setLocalScale(rest_);
    running_ = false;
}

} // namespace engine
