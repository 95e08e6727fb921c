/*
 * Pushes hand-made SDL events into SDL's queue, runs a frame and checks what Input reports. A
 * frame drains the queue and then settles the input, so events pushed together are seen together,
 * and press or release flags last for that frame. Mouse and fingers both end up as touches and as
 * one pointer, with y turned to run from the bottom. The queue and the input state are global, so
 * the fixture clears them around each test.
 */
#include <SDL.h>

#include "SdlTestSupport.h"
#include "engine/platform/AppControl.h"
#include "engine/input/Input.h"

namespace engine::sdltest {
namespace {

class SdlEvents : public FrontEndTest {
protected:
    // The base set-up comes first because the screen size is read from its front end. The size is
    // set after InputFeed::reset, and the flush drops events queued while the front end was
    // opening.
    void SetUp() override {
        FrontEndTest::SetUp();
        InputFeed::reset();
        InputFeed::setScreenSize(frontEnd->screenSize());
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        InputFeed::reset();
        // The quit request is kept globally, so without this the quit test would leave it set for
        // later tests.
        AppControl::reset();
        FrontEndTest::TearDown();
    }

    // SDL_PushEvent copies the event, so the address of a parameter will do. It returns 1 when
    // queued, 0 when filtered out and a negative number on error.
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static void mouseButton(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        // The state has to agree with the event type, as it does in events SDL makes itself.
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    static void mouseMotion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        push(e);
    }
    // SDL gives finger positions as fractions from 0 to 1, measured from the top left, not in
    // pixels.
    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    // Settles what was pushed: the front end's frame reads SDL's queue, then InputFeed::beginFrame.
    void frame() { frontEnd->runFrame(world); }
};

TEST_F(SdlEvents, TheMouseIsThePointerWithYFromTheBottom) {
    // SDL's (x, y) from the top-left of a 160x120 screen is (x, 119 - y) here.
    mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20);
    frame();
    EXPECT_TRUE(Input::pointerPressedThisFrame());
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_EQ(Input::pointerPosition(), Vec2(10, kHeight - 1 - 20));
    // A held mouse button also counts as one touch.
    EXPECT_EQ(Input::touchCount(), 1);

    mouseMotion(150, 0);
    frame();
    EXPECT_FALSE(Input::pointerPressedThisFrame());
    EXPECT_EQ(Input::pointerPosition(), Vec2(150, kHeight - 1));

    mouseButton(SDL_MOUSEBUTTONUP, 159, 119);
    frame();
    EXPECT_TRUE(Input::pointerReleasedThisFrame());
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_EQ(Input::pointerPosition(), Vec2(159, 0));
}

TEST_F(SdlEvents, OtherButtonsAndMouseEventsMadeFromTouchesAreNotThePointer) {
    SDL_Event right{};
    right.type = SDL_MOUSEBUTTONDOWN;
    right.button.button = SDL_BUTTON_RIGHT;
    push(right);
    // SDL marks mouse events it makes from touches with this id. Taking them too would count a
    // finger twice.
    mouseMotion(40, 40, SDL_TOUCH_MOUSEID);
    frame();
    EXPECT_FALSE(Input::pointerPressedThisFrame());
    EXPECT_EQ(Input::pointerPosition(), Vec2(0, 0));
}

TEST_F(SdlEvents, FingersBecomeTouchesInPixelsAndTheFirstIsThePointer) {
    finger(SDL_FINGERDOWN, 9001, 0.25f, 0.75f);
    frame();
    // 0.75 from the top is 0.25 from the bottom: x is 0.25 * 159 = 39.75 and y is 0.25 * 119 =
    // 29.75.
    const Vec2 first{0.25f * (kWidth - 1), 0.25f * (kHeight - 1)};
    EXPECT_TRUE(Input::pointerPressedThisFrame());
    EXPECT_EQ(Input::pointerPosition(), first);
    ASSERT_EQ(Input::touchCount(), 1);
    // SDL's finger id 9001 is mapped to the smallest free id, 0; finger 77 gets 1 below.
    EXPECT_EQ(Input::touch(0).id, 0);

    finger(SDL_FINGERDOWN, 77, 1.0f, 0.0f);
    finger(SDL_FINGERMOTION, 9001, 0.5f, 0.5f);
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::touch(0).position, Vec2(0.5f * (kWidth - 1), 0.5f * (kHeight - 1)));
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::touch(1).id, 1);
    EXPECT_EQ(Input::touch(1).position, Vec2(kWidth - 1, kHeight - 1));
    EXPECT_EQ(Input::pointerPosition(), Input::touch(0).position);

    finger(SDL_FINGERUP, 9001, 0.5f, 0.5f);
    finger(SDL_FINGERMOTION, 12345, 0.1f, 0.1f);  // never went down: ignored
    frame();
    EXPECT_TRUE(Input::pointerReleasedThisFrame());
    frame();
    // Counted one frame after the release, when the lifted finger has left the list. The remaining
    // touch moves to index 0 but keeps its id 1, so index and id are not the same thing.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touch(0).id, 1);
    // The freed small id is given to the next finger.
    finger(SDL_FINGERDOWN, 5, 0.0f, 1.0f);
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::touch(1).id, 0);
    EXPECT_EQ(Input::touch(1).position, Vec2(0, 0));
}

TEST_F(SdlEvents, TypedTextKeysAndQuit) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "ção", sizeof(text.text.text));
    push(text);
    // Two presses of one key within a frame must be counted as two, not merged.
    for (SDL_Keycode key : {SDLK_RETURN, SDLK_BACKSPACE, SDLK_BACKSPACE}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        push(e);
    }
    frame();
    EXPECT_EQ(Input::textTyped(), "ção");
    EXPECT_TRUE(Input::keyPressedThisFrame("Return"));
    EXPECT_EQ(Input::keyPressCount("Backspace"), 2);
    EXPECT_FALSE(frontEnd->quitRequested());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // No frame limit is given here; the quit already in the queue ends the run.
    EXPECT_EQ(frontEnd->run(world), 1u);  // the frame that read the quit is the last
    EXPECT_TRUE(frontEnd->quitRequested());
    EXPECT_TRUE(AppControl::quitRequested());
}

} // namespace
} // namespace engine::sdltest
