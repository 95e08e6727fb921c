/*
 * Plays one animation state at a time on an object and moves between states when boolean
 * parameters and exit times allow. onEnable() enters the starting state; update() then advances
 * the time, poses the object and looks for a transition. Both they and play() change state through
 * enter(), which sets the index and time together and poses at once. current_ is an index into
 * states, read through state(), where null means that nothing is playing.
 */
#include "engine/tween/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

static const Registration<Animator> registration("Animator", [](TypeBuilder<Animator>& t) {
    t.field("parameters", &Animator::parameters)
        .field("states", &Animator::states)
        .field("transitions", &Animator::transitions)
        .field("defaultState", &Animator::defaultState);
    t.op("Play", &Animator::playState);
});

void AnimatorParameter::describe(RecordBuilder<AnimatorParameter>& r) {
    r.field("name", &AnimatorParameter::name).field("value", &AnimatorParameter::value);
}

void AnimatorState::describe(RecordBuilder<AnimatorState>& r) {
    r.field("name", &AnimatorState::name).field("clip", &AnimatorState::clip).field("speed", &AnimatorState::speed);
}

void AnimatorCondition::describe(RecordBuilder<AnimatorCondition>& r) {
    r.field("parameter", &AnimatorCondition::parameter).field("value", &AnimatorCondition::value);
}

void AnimatorTransition::describe(RecordBuilder<AnimatorTransition>& r) {
    r.field("from", &AnimatorTransition::from)
        .field("to", &AnimatorTransition::to)
        .field("conditions", &AnimatorTransition::conditions)
        .field("hasExitTime", &AnimatorTransition::hasExitTime)
        .field("exitTime", &AnimatorTransition::exitTime);
}

void Animator::setBool(std::string_view name, bool value) {
    for (AnimatorParameter& p : parameters)
        if (p.name == name) {
            p.value = value;
            return;
        }
    Log::warning(concat("Animator on ", object().path(), ": no parameter \"", name, "\""));
}

bool Animator::getBool(std::string_view name) const {
    for (const AnimatorParameter& p : parameters)
        if (p.name == name) return p.value;
    Log::warning(concat("Animator on ", object().path(), ": no parameter \"", name, "\""));
    return false;
}

// With duplicate names the first state is the one found.
int Animator::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// The range check covers both -1, for no state, and an index left over from a longer list.
const AnimatorState* Animator::state() const {
    return current_ >= 0 && current_ < static_cast<int>(states.size()) ? &states[static_cast<std::size_t>(current_)] : nullptr;
}

std::string Animator::currentState() const {
    const AnimatorState* s = state();
    return s ? s->name : std::string();
}

// Not wrapped for looping clips: 3 seconds into a 2 second clip is 1.5. A state without a clip, or
// with one of no length, counts as finished at 1, so an exit time up to 1 does not hold it.
float Animator::normalizedTime() const {
    const AnimatorState* s = state();
    const float d = s && s->clip ? s->clip->duration() : 0;
    return d > 0 ? seconds_ / d : 1;
}

void Animator::play(std::string_view name, int layer, float normalizedTime) {
    const int index = indexOf(name);
    if (index < 0 || layer != 0) {
        Log::warning(concat("Animator on ", object().path(), ": no state \"", name, "\" on layer ", layer));
        return;
    }
    const AnimatorState& s = states[static_cast<std::size_t>(index)];
    // Converts a fraction of the clip to seconds: 0.5 of a 2 second clip starts at 1 second.
    enter(index, s.clip ? normalizedTime * s.clip->duration() : 0);
}

void Animator::enter(int index, float seconds) {
    current_ = index;
    seconds_ = seconds;
    // Posing here shows the new state right away instead of at the next update().
    pose();
}

// A state without a clip writes nothing, so the object stays as it was. seconds_ keeps counting
// past the end, and clipTime() wraps or holds it.
void Animator::pose() {
    const AnimatorState* s = state();
    if (!s || !s->clip) return;
    pose_.apply(s->clip.value, object(), s->clip->clipTime(seconds_));
}

// All conditions must match, so a transition without any holds at once. A parameter that does not
// exist reads as false, which satisfies a condition asking for false.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        bool value = false;
        for (const AnimatorParameter& p : parameters)
            if (p.name == c.parameter) value = p.value;
        if (value != c.value) return false;
    }
    return true;
}

void Animator::onEnable() {
    // An empty defaultState picks the first state in the list, and an object without states gets
    // -1 without a warning.
    const int first = defaultState.empty() ? (states.empty() ? -1 : 0) : indexOf(defaultState);
    if (first < 0) {
        if (!states.empty()) Log::warning(concat("Animator on ", object().path(), ": no state \"", defaultState, "\""));
        // Clears a state left from before, so update() does nothing until play() succeeds.
        current_ = -1;
        return;
    }
    enter(first, 0);
}

void Animator::update() {
    const AnimatorState* s = state();
    if (!s) return;
    seconds_ += Time::deltaTime() * s->speed;
    // The pose of this time first, so a state left at its exit time shows its end.
    pose();
    const std::string& here = s->name;
    // List order is priority: the first transition that passes its checks is taken.
    for (const AnimatorTransition& t : transitions) {
        if (!t.from.empty() && t.from != here) continue;
        // An empty from matches whatever state is playing. Without this check such a transition
        // would enter its own target again on each update while its conditions hold, restarting
        // the clip.
        if (t.from.empty() && t.to == here) continue;
        // An exit time of 1 on a 2 second clip blocks the transition until 2 seconds have played,
        // even when its conditions already hold.
        if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
        if (!conditionsHold(t)) continue;
        const int next = indexOf(t.to);
        if (next < 0) {
            Log::warning(concat("Animator on ", object().path(), ": no state \"", t.to, "\""));
            // A transition to an unknown state does not block the later ones.
            continue;
        }
        enter(next, 0);
        // At most one transition is taken per update, so a chain of ready transitions advances one
        // state at a time.
        return;
    }
}

} // namespace engine
