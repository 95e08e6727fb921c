#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Animator.h"
#include "engine/tween/LegacyAnimation.h"

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::ClipProperty;
using engine::Vec3;

namespace {

std::shared_ptr<AnimationClip> clipOf(const std::string& name, ClipProperty property, float from, float to,
                                      float seconds, bool loop = false, const std::string& path = "") {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->loop = loop;
    clip->curves.push_back({path, property, AnimationCurve::linear(0, from, seconds, to)});
    return clip;
}

void expectNear(Vec3 actual, Vec3 expected, const char* what) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(actual[k], expected[k], 1e-3f) << what << " axis " << k;
}

// Frames of 1/60 s for about this many seconds.
void run(engine::World& world, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) world.frame(1.0 / 60);
}

} // namespace

TEST(AnimationClip, APoseSetsOnlyWhatTheClipAnimates) {
    engine::World world;
    auto& bird = world.createObject("Bird");
    bird.setLocalPosition({3, 0, 4});
    bird.setLocalEulerAngles({10, 0, 0});
    auto& wing = world.createObject("Asa");
    wing.setParent(&bird, false);

    auto clip = clipOf("Voar", ClipProperty::PositionY, 0, 2, 1);
    clip->curves.push_back({"", ClipProperty::RotationZ, AnimationCurve::linear(0, 0, 1, 90)});
    clip->curves.push_back({"Asa", ClipProperty::ScaleX, AnimationCurve::linear(0, 1, 1, 3)});
    clip->curves.push_back({"Cauda", ClipProperty::ScaleY, AnimationCurve::linear(0, 1, 1, 3)});  // no such object

    engine::ClipPose pose;
    pose.apply(clip, bird, 0.5f);
    expectNear(bird.localPosition(), {3, 1, 4}, "position: only y");
    expectNear(bird.localEulerAngles(), {10, 0, 45}, "rotation: z, x kept");
    expectNear(wing.localScale(), {2, 1, 1}, "the wing's scale");
    // Moving the object between poses is kept where the clip does not animate.
    bird.setLocalPosition({-1, 1, 4});
    pose.apply(clip, bird, 1);
    expectNear(bird.localPosition(), {-1, 2, 4}, "x moved by someone else");
    expectNear(bird.localEulerAngles(), {10, 0, 90}, "the kept angle holds");

    // Time within a clip: held at the end, or around again when looping.
    EXPECT_FLOAT_EQ(clip->clipTime(2.5f), 1);
    clip->loop = true;
    EXPECT_FLOAT_EQ(clip->clipTime(2.25f), 0.25f);
    clip->length = 2;
    EXPECT_FLOAT_EQ(clip->clipTime(2.5f), 0.5f);
}

TEST(Animator, StatesFollowBoolParametersAndExitTimes) {
    engine::World world;
    auto& frog = world.createObject("Frog");
    auto& animator = frog.addComponent<engine::Animator>();
    animator.parameters = {{"Pular", false}, {"Action", false}};
    animator.states = {{"Idle", {clipOf("idle", ClipProperty::PositionX, 5, 5, 1, true)}, 1},
                       {"Pular", {clipOf("jump", ClipProperty::PositionY, 0, 1, 1)}, 1},
                       {"Acao", {clipOf("act", ClipProperty::ScaleX, 1, 2, 1)}, 2}};
    animator.transitions = {{"Idle", "Pular", {{"Pular", true}}, false, 1},
                            {"Pular", "Idle", {{"Pular", false}}, true, 1},
                            {"", "Acao", {{"Action", true}}, false, 1}};
    // Enabling starts the default state and poses at once.
    animator.setEnabled(false);
    animator.setEnabled(true);
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_FLOAT_EQ(frog.localPosition().x, 5);

    animator.setBool("Pular", true);
    run(world, 0.5f);
    EXPECT_EQ(animator.currentState(), "Pular");
    EXPECT_NEAR(frog.localPosition().y, 0.5f, 0.03f);
    // Lowering the bool does not leave before the exit time; the clip holds its end meanwhile.
    animator.setBool("Pular", false);
    run(world, 0.25f);
    EXPECT_EQ(animator.currentState(), "Pular");
    run(world, 0.5f);
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_FLOAT_EQ(frog.localPosition().y, 1);

    // A transition from any state, which does not restart its own target, at the state's speed.
    animator.setBool("Action", true);
    run(world, 0.25f);
    EXPECT_EQ(animator.currentState(), "Acao");
    EXPECT_NEAR(frog.localScale().x, 1.5f, 0.05f);
    EXPECT_GT(animator.normalizedTime(), 0.4f);
}

TEST(Animator, PlayPosesAtANormalisedTimeEvenWhileDisabled) {
    engine::World world;
    auto& frog = world.createObject("Frog");
    auto& animator = frog.addComponent<engine::Animator>();
    animator.parameters = {{"Pular", true}};
    animator.states = {{"Idle", {}, 1}, {"Pular", {clipOf("jump", ClipProperty::PositionY, 0, 2, 1)}, 1}};
    animator.defaultState = "Idle";
    animator.transitions = {{"Idle", "Pular", {{"Pular", true}}, false, 1}};

    // Disabled, and asked for the end of a state: the pose is there and stays.
    animator.setEnabled(false);
    animator.play("Pular", 0, 1);
    EXPECT_FLOAT_EQ(frog.localPosition().y, 2);
    frog.setLocalPosition({0, 2, 0});
    run(world, 0.5f);
    EXPECT_FLOAT_EQ(frog.localPosition().y, 2);
    EXPECT_EQ(animator.currentState(), "Pular");

    // Parameters keep their values while disabled: enabled again, it goes from the default state on.
    animator.setEnabled(true);
    EXPECT_EQ(animator.currentState(), "Idle");
    run(world, 0.1f);
    EXPECT_EQ(animator.currentState(), "Pular");
    EXPECT_LT(frog.localPosition().y, 0.5f);

    // Names it does not know change nothing and are logged.
    engine::Log::clear();
    animator.play("Voar", 0, 0);
    animator.play("Pular", 1, 0);
    animator.setBool("Voar", true);
    EXPECT_FALSE(animator.getBool("Voar"));
    EXPECT_EQ(animator.currentState(), "Pular");
    EXPECT_EQ(engine::Log::count(), 4u);
}

TEST(LegacyAnimation, PlaysItsDefaultClipOnEnableAndNamedClipsInPlaceOfIt) {
    engine::World world;
    auto& bird = world.createObject("Bird");
    bird.setActive(false);
    auto& animation = bird.addComponent<engine::LegacyAnimation>();
    animation.clip = {clipOf("fly", ClipProperty::PositionY, 0, 1, 1)};
    animation.clips = {{clipOf("walk", ClipProperty::PositionX, 0, 2, 0.5f)}, {clipOf("spin", ClipProperty::RotationY, 0, 90, 1, true)}};

    bird.setActive(true);
    EXPECT_TRUE(animation.isPlaying("fly"));
    run(world, 0.5f);
    EXPECT_NEAR(bird.localPosition().y, 0.5f, 0.03f);

    // The second request replaces the first; a clip that does not loop ends at its last pose.
    EXPECT_TRUE(animation.play("fly"));
    EXPECT_TRUE(animation.play("walk"));
    run(world, 1);
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_FLOAT_EQ(bird.localPosition().x, 2);
    EXPECT_FLOAT_EQ(bird.localPosition().y, 0) << "fly began again, then walk took its place";

    // A looping clip plays on; disabling stops it; an unknown name plays nothing.
    EXPECT_TRUE(animation.play("spin"));
    run(world, 1.5f);
    EXPECT_TRUE(animation.isPlaying("spin"));
    animation.setEnabled(false);
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_FALSE(animation.play("swim"));
    EXPECT_FALSE(animation.isPlaying());

    // Without playAutomatically enabling plays nothing.
    animation.playAutomatically = false;
    animation.setEnabled(true);
    EXPECT_FALSE(animation.isPlaying());
}
