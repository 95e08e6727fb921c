/*
 * Pulses an object's scale as a chain of single tweens, each leg's completion callback starting
 * the next, until the legs run out or the run is stopped.
 */
#include "engine/tween/RunScale.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace engine {

static const Registration<RunScale> registration("RunScale", [](TypeBuilder<RunScale>& t) {
    t.field("amount", &RunScale::amount).field("seconds", &RunScale::seconds).field("pulses", &RunScale::pulses);
});

void RunScale::setRunning(bool running) {
    if (running == running_) return;
    running_ = running;
    ++run_;
    stopTween();
    if (running) {
        rest_ = object().localScale();
        // Each pulse is two legs; the last leg grows and the mark holds there.
        pulse(true, 2 * std::max(pulses, 0) + 1);
    } else if (isActiveAndEnabled()) {
        tween_ = Tweens::to(object(), TweenProperty::LocalScale, rest_, seconds * 0.5f, ease::SineOut);
    } else {
        object().setLocalScale(rest_);
    }
}

// With pulses at 2, legsLeft counts from 5 to 1: grow, back, grow, back, grow.
void RunScale::pulse(bool grow, int legsLeft) {
    // Taken from rest_, not the current scale, so legs never compound: at amount 0.12, a rest of 1
    // alternates between 1.12 and 1.
    const Vec3 to = grow ? rest_ * (1 + amount) : rest_;
    const std::uint64_t run = run_;
    Ref<RunScale> self(this);
    tween_ = Tweens::to(object(), TweenProperty::LocalScale, to, seconds, ease::SineInOut, [self, run, grow, legsLeft] {
        RunScale* s = self.get();
        if (!s || !s->running_ || s->run_ != run) return;
        s->tween_ = 0;
        if (legsLeft > 1) s->pulse(!grow, legsLeft - 1);
    });
}

void RunScale::stopTween() {
    if (tween_) Tweens::cancel(tween_);
    tween_ = 0;
}

// Restores the resting scale at once, without easing; running_ is cleared, so enabling again does
// not resume the pulse.
void RunScale::onDisable() {
    if (!running_) return;
    stopTween();
    ++run_;
    object().setLocalScale(rest_);
    running_ = false;
}

} // namespace engine
