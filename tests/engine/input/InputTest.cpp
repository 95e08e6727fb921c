/*
 * Checks how queued pointer, touch, text and key events become the input state that is read frame
 * by frame. Events go in through InputFeed and wait there until beginFrame applies them in order;
 * Input then answers for that one frame. The same call ends what lasted a single frame: presses,
 * releases, ended touches, typed text and keys. Mouse and fingers meet in one model, where a held
 * mouse is also a touch and the first finger is also the pointer.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using engine::Input;
using engine::InputFeed;
using engine::TouchPhase;
using engine::Vec2;

namespace {

// Input and InputFeed are used through static calls, so their state outlives a test; resetting on
// both sides keeps a finger left down, or an event still queued, out of the next test.
class InputFrames : public ::testing::Test {
protected:
    void SetUp() override { InputFeed::reset(); }
    void TearDown() override { InputFeed::reset(); }
};

} // namespace

TEST_F(InputFrames, PointerEventsTakeEffectAtTheNextFrameInOrder) {
    InputFeed::pointerDown({10, 20});
    InputFeed::pointerMove({15, 25});
    EXPECT_FALSE(Input::pointerHeld()) << "queued events wait for the frame";

    InputFeed::beginFrame();
    EXPECT_TRUE(Input::pointerPressedThisFrame());
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_FALSE(Input::pointerReleasedThisFrame());
    EXPECT_EQ(Input::pointerPosition(), Vec2(15, 25));
    ASSERT_EQ(Input::touchCount(), 1) << "a held mouse counts as one touch";
    EXPECT_EQ(Input::touch(0).id, Input::kMouseTouchId);
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Began);

    // The delta is measured from the position at the last frame, (15, 25), so this move to (30,
    // 25) gives (15, 0).
    InputFeed::pointerMove({30, 25});
    InputFeed::beginFrame();
    EXPECT_FALSE(Input::pointerPressedThisFrame());
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::touch(0).delta, Vec2(15, 0));

    InputFeed::beginFrame();
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Stationary);

    // The release carries its own position, which moves the pointer too. The touch stays listed
    // for this one frame as Ended, so a reader polling once a frame can see it finish.
    InputFeed::pointerUp({31, 26});
    InputFeed::beginFrame();
    EXPECT_TRUE(Input::pointerReleasedThisFrame());
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_EQ(Input::pointerPosition(), Vec2(31, 26));
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Ended);

    InputFeed::beginFrame();
    EXPECT_FALSE(Input::pointerReleasedThisFrame());
    EXPECT_EQ(Input::touchCount(), 0);

    // A mouse moving without a button moves the pointer only.
    InputFeed::pointerMove({50, 60});
    InputFeed::beginFrame();
    EXPECT_EQ(Input::pointerPosition(), Vec2(50, 60));
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputFrames, ATapWithinOneFrameIsBothPressedAndReleased) {
    // The held state is already over when the frame begins, so only the two edge flags show that
    // the tap happened.
    InputFeed::pointerDown({5, 5});
    InputFeed::pointerUp({5, 5});
    InputFeed::beginFrame();
    EXPECT_TRUE(Input::pointerPressedThisFrame());
    EXPECT_TRUE(Input::pointerReleasedThisFrame());
    EXPECT_FALSE(Input::pointerHeld());
}

TEST_F(InputFrames, FingersHavePhasesAndDeltasAndTheFirstIsThePointer) {
    InputFeed::touchDown(7, {100, 100});
    InputFeed::beginFrame();
    InputFeed::touchDown(9, {300, 100});
    InputFeed::touchMove(7, {110, 105});
    InputFeed::beginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::touch(0).id, 7);
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::touch(0).delta, Vec2(10, 5));
    EXPECT_EQ(Input::touch(1).id, 9);
    EXPECT_EQ(Input::touch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::touch(1).delta, Vec2(0, 0));
    EXPECT_EQ(Input::pointerPosition(), Vec2(110, 105));

    // The second finger moving or lifting leaves the pointer alone.
    InputFeed::touchMove(9, {280, 90});
    // The move and the lift fall in one frame: Ended wins as the phase, while the delta still
    // covers the way from (300, 100) to (280, 90).
    InputFeed::touchUp(9, {280, 90});
    InputFeed::beginFrame();
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_FALSE(Input::pointerReleasedThisFrame());
    EXPECT_EQ(Input::touch(1).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::touch(1).delta, Vec2(-20, -10));
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Stationary);

    InputFeed::touchUp(7, {110, 105});
    InputFeed::beginFrame();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::pointerReleasedThisFrame());
    EXPECT_EQ(Input::touch(99).id, 0) << "out of range gives an empty touch";
}

TEST_F(InputFrames, WithMultiTouchOffOnlyTheFirstFingerCounts) {
    Input::setMultiTouchEnabled(false);
    InputFeed::touchDown(1, {10, 10});
    InputFeed::touchDown(2, {500, 500});
    InputFeed::beginFrame();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touch(0).id, 1);

    // The ignored finger stays ignored after the first lifts, until it lifts itself.
    InputFeed::touchUp(1, {10, 10});
    // The first of the two frames still lists finger 1 as Ended, the second drops it. Finger 2 is
    // not promoted in its place, so the pointer stays at (10, 10) despite this move.
    InputFeed::touchMove(2, {520, 500});
    InputFeed::beginFrame();
    InputFeed::beginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_EQ(Input::pointerPosition(), Vec2(10, 10));

    InputFeed::touchUp(2, {520, 500});
    InputFeed::touchDown(3, {40, 40});
    InputFeed::beginFrame();
    EXPECT_TRUE(Input::pointerPressedThisFrame());
    EXPECT_EQ(Input::touch(0).id, 3);
}

TEST_F(InputFrames, TextAndKeysLastOneFrame) {
    // Text pieces join in order and keys are counted by name, each on its own: Backspace takes
    // nothing out of the typed text.
    InputFeed::text("ol");
    InputFeed::key("Backspace");
    InputFeed::text("á");
    InputFeed::key("Backspace");
    InputFeed::key("Return");
    InputFeed::beginFrame();
    EXPECT_EQ(Input::textTyped(), "olá");
    EXPECT_EQ(Input::keyPressCount("Backspace"), 2);
    EXPECT_TRUE(Input::keyPressedThisFrame("Return"));
    EXPECT_FALSE(Input::keyPressedThisFrame("Escape"));

    InputFeed::beginFrame();
    EXPECT_EQ(Input::textTyped(), "");
    EXPECT_FALSE(Input::keyPressedThisFrame("Return"));
}
