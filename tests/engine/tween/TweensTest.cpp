/*
 * Drives the tween system through an engine world, one fixed step at a time, and checks values,
 * callbacks and log lines after exact frame counts. A test starts a tween through the static
 * Tweens calls, steps the world with frames, then reads the object or a captured flag back.
 * Because a step is 1/60 s, a duration of 0.5 s means 30 steps, and the expected numbers follow
 * from that. The fixture holds the world and clears the process-wide log first, since several
 * tests count the lines in it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "tests/support/CoreFixtures.h"

using engine::Tweens;
using engine::TweenProperty;
using engine::Vec2;
using engine::Vec3;
namespace ease = engine::ease;

namespace {

// A duration in seconds times 60 gives the number of frames a tween needs, so 0.1 s is 6 frames
// and 0.25 s is 15.
constexpr double kFrame = 1.0 / 60;

// Compares each axis separately, so a failure names the axis that is off. Halfway checks pass a
// wider tolerance such as 0.01, while end values mostly keep the tight default.
void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Counts log lines that contain the text, not occurrences, so two matches in one line count once.
// Tests use it to prove that a message came exactly once and was not repeated every frame.
std::size_t linesWith(const std::string& text) {
    std::size_t n = 0;
    for (const auto& line : engine::Log::lines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

class TweensTest : public ::testing::Test {
protected:
    // The log is shared by all tests in the process. Clearing it here keeps lines from an earlier
    // test out of linesWith and Log::count.
    TweensTest() {
        engine::Log::setSink(nullptr);
        engine::Log::clear();
    }
    // Undoes the null sink set in the constructor, which would otherwise stay in force for
    // whatever test runs next.
    ~TweensTest() override { engine::Log::restoreDefaultSink(); }
    void frames(int n) { testsupport::runFrames(world, n, kFrame); }
    engine::TweenSystem& system() { return engine::TweenSystem::of(world); }

    std::vector<std::string> journal;  // before the world, which still writes into it as it closes
    engine::World world;
};

// A property, how to read it back, where it starts and where it goes.
struct PropertyCase {
    // Doubles as the property name handed to the by-name overload, so it must match a name that
    // Tweens knows.
    const char* name;
    TweenProperty property;
    Vec3 start;
    Vec3 end;
};

// The AnchoredPosition case dereferences rect(), so the object must have had addRect called on it.
// That position has two axes and comes back with z = 0.
Vec3 readBack(engine::SceneObject& o, TweenProperty p) {
    switch (p) {
    case TweenProperty::LocalScale: return o.localScale();
    case TweenProperty::AnchoredPosition: return Vec3(o.rect()->anchoredPosition(), 0);
    case TweenProperty::LocalPosition: return o.localPosition();
    case TweenProperty::Rotation: return o.eulerAngles();
    }
    // Reached only for a value outside the four enumerators. The switch has no default, which lets
    // a compiler warn when a new property is added but not handled here.
    return {};
}

// The counterpart of readBack, and it needs a rect for AnchoredPosition in the same way. Vec2(v)
// drops z there.
void place(engine::SceneObject& o, TweenProperty p, Vec3 v) {
    switch (p) {
    case TweenProperty::LocalScale: o.setLocalScale(v); break;
    case TweenProperty::AnchoredPosition: o.rect()->setAnchoredPosition(Vec2(v)); break;
    case TweenProperty::LocalPosition: o.setLocalPosition(v); break;
    case TweenProperty::Rotation: o.setEulerAngles(v); break;
    }
}

// The anchoredPosition row keeps z at 0 at both ends because readBack reports 0 for it. A new
// property needs a row here and a case in both readBack and place.
const PropertyCase kProperties[] = {
    {"localScale", TweenProperty::LocalScale, {1, 1, 1}, {2, 0.5f, 3}},
    {"anchoredPosition", TweenProperty::AnchoredPosition, {10, -20, 0}, {-5000, 40, 0}},
    {"localPosition", TweenProperty::LocalPosition, {1, 2, 3}, {-4, 6, 9}},
    {"rotation", TweenProperty::Rotation, {0, 0, 10}, {0, 0, 100}},
};

} // namespace

TEST_F(TweensTest, EveryWorldStartsWithATweenSystem) { EXPECT_NE(world.system<engine::TweenSystem>(), nullptr); }

TEST_F(TweensTest, EachNamedPropertyReachesItsValueAfterTheDuration) {
    for (const auto& c : kProperties) {
        for (bool byName : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (byName ? " by name" : " by enum"));
            // A fresh object for each combination, so no value or tween carries over from the
            // previous pass.
            auto& o = world.createObject("Target");
            o.addRect();
            place(o, c.property, c.start);
            int calls = 0;
            Vec3 seenAtCallback{};
            // Reads the property from inside the callback, which records what a caller would see
            // at that moment. The captured locals live only for this pass, so the tween has to
            // finish within it.
            auto done = [&] {
                ++calls;
                seenAtCallback = readBack(o, c.property);
            };
            const auto id = byName ? Tweens::to(o, c.name, c.end, 0.5f, ease::Linear, done)
                                   : Tweens::to(o, c.property, c.end, 0.5f, ease::Linear, done);
            // An id of 0 means that nothing was started. Stopping here avoids a row of misleading
            // failures below.
            ASSERT_NE(id, 0u);
            frames(15);  // half way, linearly
            // For localPosition, x goes from 1 to -4 and must be near -1.5 at this point.
            expectNear(readBack(o, c.property), (c.start + c.end) * 0.5f, 0.01f);
            // Now at frame 29 of 30: the last moment at which the tween must still be running and
            // the callback not yet made.
            frames(14);
            EXPECT_EQ(calls, 0);
            EXPECT_TRUE(Tweens::isRunning(id));
            frames(1);
            expectNear(readBack(o, c.property), c.end);
            EXPECT_EQ(calls, 1);
            expectNear(seenAtCallback, c.end);  // the final value was set before the callback
            frames(30);
            EXPECT_EQ(calls, 1);
            EXPECT_FALSE(Tweens::isRunning(id));
            // The extra frame lets the destruction take effect before the next pass creates its
            // own target.
            world.destroy(o);
            frames(1);
        }
    }
}

TEST_F(TweensTest, EaseShapesTheWayThere) {
    auto& o = world.createObject("Target");
    Tweens::to(o, TweenProperty::LocalPosition, Vec3(100, 0, 0), 1.0f, ease::QuadIn);
    frames(30);
    EXPECT_NEAR(o.localPosition().x, 25.0f, 0.01f);  // 100 * 0.5^2
    frames(30);
    // The end value is compared far more tightly than the halfway one: arriving must land on the
    // target, with no error left over from the easing.
    EXPECT_FLOAT_EQ(o.localPosition().x, 100.0f);
}

TEST_F(TweensTest, RotationIsTheWorldRotation) {
    auto& parent = world.createObject("Parent");
    parent.setEulerAngles(Vec3(0, 0, 30));
    auto& child = world.createObject("Child", &parent);
    // The tween aims at 90 degrees in world space. With the parent turned by 30, the child's own
    // local angle has to end at 90 - 30 = 60.
    Tweens::to(child, TweenProperty::Rotation, Vec3(0, 0, 90), 0.25f, ease::SineOut);
    frames(15);
    EXPECT_NEAR(child.eulerAngles().z, 90.0f, 1e-3);
    EXPECT_NEAR(child.localEulerAngles().z, 60.0f, 1e-3);
}

TEST_F(TweensTest, CurveCodeMovesAlongTheSuppliedCurveToItsEnd) {
    // Out and back: the curve ends at 0, so the object ends where it began.
    engine::AnimationCurve punch({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    auto& o = world.createObject("Target");
    o.setLocalScale(Vec3(1));
    // ease::Curve takes its shape from the last argument, a pointer to a curve that stays in scope
    // for the whole tween. The empty braces stand for no completion callback.
    Tweens::to(o, "localScale", Vec3(3), 1.0f, ease::Curve, {}, &punch);
    frames(30);
    // At half time the curve gives 1, the full way from 1 to 3. At the end it gives 0, which maps
    // back to the start value 1, so finishing must not force the scale to 3.
    expectNear(o.localScale(), Vec3(3), 0.01f);
    frames(30);
    expectNear(o.localScale(), Vec3(1));
}

TEST_F(TweensTest, AnchoredPositionNeedsAUiRectangle) {
    auto& plain = world.createObject("Plain");
    // The refusal happens at the call itself: the id is 0, the log names the object and no tween
    // is left running.
    EXPECT_EQ(Tweens::to(plain, "anchoredPosition", Vec3(5, 5, 0), 1.0f, ease::Linear), 0u);
    EXPECT_TRUE(engine::Log::contains("\"Plain\" has no UI rectangle"));
    EXPECT_EQ(system().runningCount(), 0u);
}

TEST_F(TweensTest, UnknownPropertyNameStartsNothing) {
    auto& o = world.createObject("Target");
    bool called = false;
    EXPECT_EQ(Tweens::to(o, "colour", Vec3(1), 0.1f, ease::Linear, [&] { called = true; }), 0u);
    EXPECT_EQ(linesWith("no property \"colour\""), 1u);
    // Ten frames are more than the 6 that 0.1 s would take, so a tween started by mistake would
    // have shown itself by now.
    frames(10);
    EXPECT_FALSE(called);
    EXPECT_EQ(o.localScale(), Vec3(1));
}

TEST_F(TweensTest, UnknownEaseCodeIsLinearWithOneLogLine) {
    auto& o = world.createObject("Target");
    Tweens::to(o, TweenProperty::LocalPosition, Vec3(60, 0, 0), 1.0f, 77);
    frames(15);
    // Linear motion over 60 frames gives 60 * 15 / 60 = 15 here.
    EXPECT_NEAR(o.localPosition().x, 15.0f, 0.01f);
    // Runs past the end of the tween, so a message logged on each update would show up as more
    // than one line.
    frames(60);
    EXPECT_EQ(linesWith("ease code 77"), 1u);
}

TEST_F(TweensTest, ZeroDurationSetsTheEndAtTheNextUpdateAndCallsBack) {
    auto& o = world.createObject("Target");
    int calls = 0;
    // With no duration there is no fraction of time to ease, so even an overshooting ease lands
    // straight on the end value.
    Tweens::to(o, TweenProperty::LocalScale, Vec3(0), 0.0f, ease::BackInOut, [&] { ++calls; });
    EXPECT_EQ(o.localScale(), Vec3(1));  // not at the call
    frames(1);
    EXPECT_EQ(o.localScale(), Vec3(0));
    EXPECT_EQ(calls, 1);
    // A negative duration behaves like zero. Three frames instead of one also show that the
    // callback is not made again.
    Tweens::to(o, TweenProperty::LocalScale, Vec3(2), -1.0f, ease::Linear, [&] { ++calls; });
    frames(3);
    EXPECT_EQ(o.localScale(), Vec3(2));
    EXPECT_EQ(calls, 2);
}

namespace {

// Starts a tween from inside a component's update, as the system's components do.
class StartsInUpdate : public engine::Component {
public:
    StartsInUpdate(float seconds, std::vector<std::uint64_t>* completedAt) : seconds_(seconds), completedAt_(completedAt) {}
    void update() override {
        // update runs every frame, so without this guard each frame would start another tween on
        // the same object.
        if (started_) return;
        started_ = true;
        // The callback captures a copy of the pointer rather than this, so it does not depend on
        // the component still existing when the tween completes.
        auto* log = completedAt_;
        engine::Tweens::to(object(), TweenProperty::LocalPosition, Vec3(10, 0, 0), seconds_, ease::Linear,
                           [log] { log->push_back(engine::Time::frameCount()); });
    }

private:
    float seconds_;
    // Not owned. The test's vector has to stay alive until the tween has called back.
    std::vector<std::uint64_t>* completedAt_;
    bool started_ = false;
};

} // namespace

TEST_F(TweensTest, ATweenBegunDuringAFrameCountsFromThatMoment) {
    std::vector<std::uint64_t> completedAt;
    auto& slow = world.createObject("Slow");
    slow.addComponent<StartsInUpdate>(0.5f, &completedAt);
    frames(1);  // begun in frame 1's update: the frame's time had passed already
    EXPECT_EQ(slow.localPosition().x, 0.0f);
    frames(29);
    // After frame 30 the tween has had only 29 steps of time, since the frame in which it began
    // gave it none.
    EXPECT_TRUE(completedAt.empty());
    frames(1);
    ASSERT_EQ(completedAt.size(), 1u);
    // Frames 2 to 31 make up the 30 steps of 0.5 s.
    EXPECT_EQ(completedAt[0], 31u);

    // A zero duration asked for before the update stage of a frame ends in that same frame.
    auto& quick = world.createObject("Quick");
    quick.addComponent<StartsInUpdate>(0.0f, &completedAt);
    frames(1);
    EXPECT_EQ(quick.localPosition().x, 10.0f);
    ASSERT_EQ(completedAt.size(), 2u);
    EXPECT_EQ(completedAt[1], 32u);
}

TEST_F(TweensTest, TimeScaleZeroHoldsTheTween) {
    auto& o = world.createObject("Target");
    bool done = false;
    Tweens::to(o, TweenProperty::LocalPosition, Vec3(100, 0, 0), 1.0f, ease::Linear, [&] { done = true; });
    frames(30);
    // Kept exactly as read, so that the check after 600 stopped frames can ask for equality: even
    // a tiny drift would fail.
    const float half = o.localPosition().x;
    EXPECT_NEAR(half, 50.0f, 0.01f);
    world.time().timeScale = 0;
    frames(600);
    EXPECT_EQ(o.localPosition().x, half);
    EXPECT_FALSE(done);
    world.time().timeScale = 1;
    // The 30 frames before the pause and these 30 add up to the full second, so the paused frames
    // counted for nothing.
    frames(30);
    EXPECT_TRUE(done);
    EXPECT_EQ(o.localPosition().x, 100.0f);
}

TEST_F(TweensTest, DestroyedTargetEndsSilentlyWithoutBeingTouched) {
    auto& o = world.createObject("Target");
    bool called = false;
    Tweens::to(o, TweenProperty::LocalScale, Vec3(5), 0.5f, ease::Linear, [&] { called = true; });
    frames(10);
    // The value after 10 of 30 frames, still short of the target scale of 5. One more applied step
    // would change it.
    const Vec3 before = o.localScale();
    auto keep = o.shared_from_this();  // lets the test look at it after destruction
    world.destroy(o);
    frames(1);  // still alive during this frame's tweens, but on its way out: left alone
    EXPECT_EQ(keep->localScale(), before);
    EXPECT_TRUE(keep->isDestroyed());
    frames(60);
    EXPECT_FALSE(called);
    EXPECT_EQ(system().runningCount(), 0u);
    // Losing the target is an ordinary end for a tween, so it must not be reported in the log.
    EXPECT_EQ(engine::Log::count(), 0u);
}

TEST_F(TweensTest, TweenOnAChildEndsWhenAnAncestorIsDestroyed) {
    bool called = false;
    {
        auto& parent = world.createObject("Parent");
        auto& child = world.createObject("Child", &parent);
        Tweens::to(child, TweenProperty::LocalPosition, Vec3(1, 1, 1), 0.2f, ease::Linear, [&] { called = true; });
        // Only 2 of the 12 frames have passed, so the tween is certainly still under way when its
        // target goes with the parent.
        frames(2);
        world.destroy(parent);
    }
    frames(30);  // the child is freed: ASan would catch any touch
    EXPECT_FALSE(called);
    EXPECT_EQ(system().runningCount(), 0u);
}

TEST_F(TweensTest, InactiveTargetKeepsMoving) {
    auto& o = world.createObject("Target");
    bool called = false;
    Tweens::to(o, TweenProperty::LocalPosition, Vec3(3, 0, 0), 0.2f, ease::Linear, [&] { called = true; });
    o.setActive(false);
    // 0.2 s is 12 frames. Deactivating the object neither pauses the tween nor holds back its
    // callback.
    frames(12);
    EXPECT_EQ(o.localPosition().x, 3.0f);
    EXPECT_TRUE(called);
}

namespace {
// Gives value tweens a component as owner. The tween does not know about alpha; only a setter
// passed by a test writes it.
class Fader : public engine::Component {
public:
    float alpha = 1;
};
} // namespace

TEST_F(TweensTest, ValueTweenFeedsTheSetterAndStopsWhenItsOwnerIsDestroyed) {
    auto& o = world.createObject("Image");
    auto& fader = o.addComponent<Fader>();
    std::vector<float> seen;
    bool done = false;
    // A value tween has no property to write. Each step hands the number to the setter, and the
    // owner decides how long the tween may live.
    Tweens::value(fader, 1.0f, 0.0f, 0.5f, ease::Linear, [&](float a) { seen.push_back(a); }, [&] { done = true; });
    frames(30);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 0.0f);
    // Index 14 is the 15th step of 30, so the value is 1 - 15/30 = 0.5.
    EXPECT_NEAR(seen[14], 0.5f, 0.01f);
    EXPECT_TRUE(done);

    seen.clear();
    done = false;
    Tweens::value(fader, 0.0f, 1.0f, 0.5f, ease::Linear, [&](float a) { seen.push_back(a); }, [&] { done = true; });
    frames(5);
    // Only the component is destroyed and its object stays, which shows that the tween is tied to
    // the component itself.
    world.destroy(fader);
    frames(1);  // the component goes at the end of this frame
    // Counted after the frame of destruction, so the test leaves open whether the setter still ran
    // in that frame. From here on it must not.
    const auto calls = seen.size();
    frames(60);
    EXPECT_EQ(seen.size(), calls);
    EXPECT_FALSE(done);
    EXPECT_EQ(system().runningCount(), 0u);
}

TEST_F(TweensTest, SetterThatThrowsEndsItsTweenAndIsLogged) {
    auto& o = world.createObject("Image");
    auto& fader = o.addComponent<Fader>();
    int calls = 0;
    bool done = false;
    Tweens::value(fader, 0, 1, 1.0f, ease::Linear, [&](float) {
        ++calls;
        throw std::runtime_error("no image");
    }, [&] { done = true; });
    frames(60);
    // The first exception ends the tween. Were it kept, the setter would throw again on each of
    // the 60 frames and log each time.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(done);
    EXPECT_EQ(linesWith("setter failed"), 1u);
}

TEST_F(TweensTest, TweensOnOnePropertyRunSideBySideTheLaterOneAppliedLast) {
    auto& o = world.createObject("Target");
    int doneA = 0, doneB = 0;
    Tweens::to(o, TweenProperty::LocalPosition, Vec3(100, 0, 0), 0.5f, ease::Linear, [&] { ++doneA; });
    frames(10);
    Tweens::to(o, TweenProperty::LocalPosition, Vec3(-60, 0, 0), 1.0f, ease::Linear, [&] { ++doneB; });
    // A has covered 10 of its 30 frames, so x is 100 / 3, and B takes that as its start.
    const float startB = o.localPosition().x;  // read at the call: A's value then
    EXPECT_NEAR(startB, 100.0f / 3, 0.01f);
    for (int i = 1; i <= 60; ++i) {
        frames(1);
        // B's line alone must be visible, even in the first 20 frames while A is still writing the
        // same property. At i = 30 it is halfway from 33.33 to -60, about -13.33.
        EXPECT_NEAR(o.localPosition().x, startB + (-60 - startB) * (i / 60.0f), 0.01f) << "frame " << i;
    }
    EXPECT_EQ(doneA, 1);  // A ran to its end underneath
    EXPECT_EQ(doneB, 1);
}

TEST_F(TweensTest, CallbacksAreGuardedAndMayStartTheNextLeg) {
    auto& a = world.createObject("A");
    auto& b = world.createObject("B");
    world.createObject("R").addComponent<testsupport::Recorder>(&journal, "r");
    // Started first and due in the same frame as b's tween, so its exception comes before b's
    // callback and must not prevent it.
    Tweens::to(a, TweenProperty::LocalScale, Vec3(2), 0.1f, ease::Linear, [] { throw std::runtime_error("boom"); });
    bool secondLegDone = false;
    Tweens::to(b, TweenProperty::LocalScale, Vec3(2), 0.1f, ease::Linear, [&] {
        // Ping-pong: the next leg starts from where this one ended.
        Tweens::to(b, TweenProperty::LocalScale, Vec3(1), 0.1f, ease::Linear, [&] { secondLegDone = true; });
    });
    // Both tweens last 6 frames. The new leg begins inside this frame's callback and gets no time
    // from it, so b still shows exactly 2.
    frames(6);
    EXPECT_EQ(linesWith("completion failed: boom"), 1u);
    EXPECT_EQ(a.localScale(), Vec3(2));
    EXPECT_EQ(b.localScale(), Vec3(2));
    frames(3);
    // Three of the six frames of the second leg are done: halfway from 2 back to 1.
    expectNear(b.localScale(), Vec3(1.5f), 0.01f);
    frames(3);
    EXPECT_TRUE(secondLegDone);
    EXPECT_EQ(b.localScale(), Vec3(1));
    journal.clear();
    frames(1);  // the frame went on after the failing callback
    EXPECT_EQ(journal, (std::vector<std::string>{"r.update"}));
}

TEST_F(TweensTest, CancelStopsWhereItIsWithoutTheCallback) {
    auto& o = world.createObject("Target");
    auto& fader = o.addComponent<Fader>();
    auto& other = world.createObject("Other");
    int callbacks = 0;
    const auto id = Tweens::to(o, TweenProperty::LocalPosition, Vec3(60, 0, 0), 1.0f, ease::Linear, [&] { ++callbacks; });
    frames(30);
    EXPECT_TRUE(Tweens::cancel(id));
    // A second cancel finds nothing to stop and reports false.
    EXPECT_FALSE(Tweens::cancel(id));
    const float stopped = o.localPosition().x;
    frames(60);
    EXPECT_EQ(o.localPosition().x, stopped);
    EXPECT_EQ(callbacks, 0);

    Tweens::to(o, TweenProperty::LocalScale, Vec3(3), 1.0f, ease::Linear, [&] { ++callbacks; });
    Tweens::value(fader, 0, 1, 1.0f, ease::Linear, [&](float a) { fader.alpha = a; }, [&] { ++callbacks; });
    Tweens::to(other, TweenProperty::LocalScale, Vec3(3), 1.0f, ease::Linear, [&] { ++callbacks; });
    frames(10);
    // Two tweens count here: the scale tween on the object and the value tween owned by its Fader
    // component. Other's tween is left alone.
    EXPECT_EQ(Tweens::cancelAll(o), 2u);
    frames(60);
    EXPECT_EQ(callbacks, 1);  // only Other's
    EXPECT_EQ(other.localScale(), Vec3(3));
    // alpha was 1 before the tween and about 10/60 when it was cancelled. A value below 0.5 shows
    // that the setter did run and then stopped.
    EXPECT_LT(fader.alpha, 0.5f);
}

TEST_F(TweensTest, ACallbackCanCancelAnotherThatArrivedInTheSameFrame) {
    auto& o = world.createObject("Target");
    engine::TweenId second = 0;
    bool secondCalled = false;
    // The lambda captures second by reference because its id exists only after the next call. A
    // copy would still hold 0.
    Tweens::to(o, TweenProperty::LocalScale, Vec3(2), 0.1f, ease::Linear, [&] { Tweens::cancel(second); });
    second = Tweens::to(o, TweenProperty::LocalPosition, Vec3(2), 0.1f, ease::Linear, [&] { secondCalled = true; });
    // Both tweens arrive in frame 6. The earlier one calls back first, in time to take the later
    // one's callback away.
    frames(6);
    EXPECT_EQ(o.localPosition(), Vec3(2));  // its end value was set before any callback ran
    EXPECT_FALSE(secondCalled);
}
