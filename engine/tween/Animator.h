#pragma once
// A state machine of clips on its object. Each state plays a clip (looping or held at its end, as
// the clip says); transitions move to another state when their bool conditions hold, and, if they
// wait for it, once the state has played to `exitTime` (normalised: 1 is its end). Switching is
// instant, one transition per frame, checked in list order after time has advanced; a transition
// whose `from` is "" leaves any state but its target.
//
// Enabling it starts the default state (the first one when none is named) from its beginning and
// poses the object at once; bool parameters keep their values while it is disabled. play() jumps
// to a state at a normalised time and poses the object there at once, also while disabled, where
// the pose then stays (how a finished animation is held in its last pose).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/tween/AnimationClip.h"

namespace engine {

struct AnimatorParameter {
    std::string name;
    bool value = false;
    static void describe(RecordBuilder<AnimatorParameter>& r);
};

struct AnimatorState {
    std::string name;
    AssetRef<AnimationClip> clip;  // none: a state that holds the pose as it is
    float speed = 1;
    static void describe(RecordBuilder<AnimatorState>& r);
};

struct AnimatorCondition {
    std::string parameter;
    bool value = true;
    static void describe(RecordBuilder<AnimatorCondition>& r);
};

struct AnimatorTransition {
    std::string from;  // "": any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    static void describe(RecordBuilder<AnimatorTransition>& r);
};

class Animator : public Component {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;

    // Unknown names are logged and change nothing (get gives false).
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    // Layer 0 is the only layer. normalizedTime 0 is the state's start, 1 its end.
    void play(std::string_view state, int layer = 0, float normalizedTime = 0);
    // The scene-file operation: the state from its start.
    void playState(const std::string& state) { play(state); }

    // "" before any state has played.
    std::string currentState() const;
    // Time in the current state over its clip's length (past 1 for a looping clip gone round).
    float normalizedTime() const;

    void onEnable() override;
    void update() override;

private:
    const AnimatorState* state() const;
    int indexOf(std::string_view state) const;
    void enter(int state, float seconds);
    void pose();
    bool conditionsHold(const AnimatorTransition& t) const;

    int current_ = -1;
    float seconds_ = 0;  // since the current state began
    ClipPose pose_;
};

} // namespace engine
