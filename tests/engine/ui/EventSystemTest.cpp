/*
 * Feeds pointer input to the event system and checks what arrives at a button and at components
 * that journal their events. Input is queued through InputFeed, or through the tap and drag
 * helpers, and takes effect when a frame is stepped. How calls are grouped between frames is
 * therefore part of each test. The shared setup puts a button on the left and a journaling piece
 * on the right, far enough apart that a press on one never touches the other.
 */
#include "tests/engine/ui/UiTestWorld.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"

using namespace uitest;
using engine::Button;
using engine::InputFeed;

namespace {

class Dispatch : public UiTest {
protected:
    void SetUp() override {
        // The base setup comes first because the helpers below build on the world it prepares.
        UiTest::SetUp();
        events = &makeEventSystem();
        canvas = &makeCanvas();
        SceneObject& b = imageBox(*canvas, "Button", {100, 100, 100, 100});
        button = &b.addComponent<Button>();
        // The listener captures this, so it counts into the fixture and is valid only as long as
        // the fixture lives.
        button->onClick.addListener([this] { ++clicks; });
        piece = &imageBox(*canvas, "Piece", {400, 100, 100, 100});
        // Added without a name, so its entries read plainly as "down" or "click". Journals added
        // by the tests pass a name, which becomes a prefix.
        piece->addComponent<PointerJournal>(&journal);
    }
    SceneObject* events = nullptr;
    SceneObject* canvas = nullptr;
    Button* button = nullptr;
    SceneObject* piece = nullptr;
};

} // namespace

TEST_F(Dispatch, AButtonClicksOnceForATapOnIt) {
    tap({150, 150});
    EXPECT_EQ(clicks, 1);
    frames(3);
    EXPECT_EQ(clicks, 1) << "nothing more without a new tap";

    // Pressed on it, released elsewhere: no click.
    InputFeed::pointerDown({150, 150});
    frame();
    InputFeed::pointerMove({600, 500});
    frame();
    InputFeed::pointerUp({600, 500});
    frame();
    EXPECT_EQ(clicks, 1);

    // Pressed elsewhere, released on it: no click either.
    InputFeed::pointerDown({600, 500});
    frame();
    InputFeed::pointerUp({150, 150});
    frame();
    EXPECT_EQ(clicks, 1);

    // A press and release within the same frame is a tap too.
    InputFeed::pointerDown({150, 150});
    // Both inputs are queued before a single frame, so the press must not be lost when the release
    // follows at once.
    InputFeed::pointerUp({150, 150});
    frame();
    EXPECT_EQ(clicks, 2);
}

TEST_F(Dispatch, ANonInteractableButtonDoesNotClick) {
    button->interactable = false;
    tap({150, 150});
    EXPECT_EQ(clicks, 0);

    button->interactable = true;
    // The button's own flag is true again here, so only the group above it can be what blocks the
    // click.
    canvas->addComponent<engine::CanvasGroup>().interactable = false;
    tap({150, 150});
    EXPECT_EQ(clicks, 0) << "a canvas group above can lock it";
    frame();
    // The disabled colour shows although the button's own interactable is true: the tint follows
    // the effective state, group included.
    EXPECT_EQ(button->object().getComponent<engine::UiImage>()->tint(), button->colors.disabledColor);

    canvas->getComponent<engine::CanvasGroup>()->interactable = true;
    tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Dispatch, ThePressedButtonIsTintedWhileThePointerIsOnIt) {
    auto* image = button->object().getComponent<engine::UiImage>();
    InputFeed::pointerDown({150, 150});
    frame();
    EXPECT_EQ(image->tint(), button->colors.pressedColor);
    // The pointer is still down but has left the button, so the tint goes back to normal before
    // the release.
    InputFeed::pointerMove({600, 150});
    frame();
    EXPECT_EQ(image->tint(), button->colors.normalColor);
    InputFeed::pointerUp({600, 150});
    frame();
    EXPECT_EQ(image->tint(), button->colors.normalColor);
}

TEST_F(Dispatch, DragEventsComeInOrderWithDeltasAddingUpToTheMovement) {
    SceneObject& target = imageBox(*canvas, "Target", {600, 400, 100, 100});
    target.addComponent<PointerJournal>(&journal, "target");

    // 200 px across and 300 px up in 4 steps make each step (50, 75). The first step already
    // exceeds the drag threshold.
    drag({450, 150}, {650, 450}, 4);
    const auto got = names(journal);
    // The target is told of the drop before the source is told that the drag ended, so a source
    // can still react to the outcome in its end handler.
    const std::vector<std::string> expected{"down", "begin", "drag", "drag", "drag", "drag", "up", "target.drop", "end"};
    EXPECT_EQ(got, expected);

    Vec2 sum(0, 0);
    for (auto& e : journal)
        if (e.what == "drag") sum += e.delta;
    EXPECT_EQ(sum, Vec2(200, 300));
    EXPECT_EQ(journal[1].position, Vec2(500, 225)) << "begin is where the pointer was when the drag started";
    // The step that starts the drag is not swallowed: from (450, 150) to (500, 225) it counts in
    // full, which is why the deltas add up to the whole movement.
    EXPECT_EQ(journal[2].delta, Vec2(50, 75)) << "the first step is measured from the press";
    EXPECT_EQ(journal.back().position, Vec2(650, 450));
    EXPECT_EQ(clicks, 0);
}

TEST_F(Dispatch, SmallMovementsAreATapNotADrag) {
    InputFeed::pointerDown({450, 150});
    frame();
    // The distance is sqrt(6^2 + 5^2), about 7.8 px.
    InputFeed::pointerMove({456, 155});  // under the 10 px threshold
    frame();
    InputFeed::pointerUp({456, 155});
    frame();
    EXPECT_EQ(names(journal), (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(Dispatch, TheMovementOfTheReleaseFrameIsAFinalDragStep) {
    InputFeed::pointerDown({450, 150});
    frame();
    InputFeed::pointerMove({480, 150});
    frame();
    InputFeed::pointerMove({500, 170});
    // The move to (500, 170) and the release at (510, 180) fall into one frame and become one
    // step, measured from the last handled position (480, 150): (30, 30).
    InputFeed::pointerUp({510, 180});
    frame();
    EXPECT_EQ(names(journal), (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "end"}));
    EXPECT_EQ(journal[3].delta, Vec2(30, 30));
}

TEST_F(Dispatch, NothingReachesTheUiWhileTheEventSystemIsOff) {
    events->setActive(false);
    tap({150, 150});
    drag({450, 150}, {650, 450});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(journal.empty());

    events->setActive(true);
    tap({150, 150});
    drag({450, 150}, {650, 450});
    // One click and not two: the tap made while the system was off is dropped, not saved for
    // later.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(names(journal).back(), "end");

    // Disabling the component works the same as deactivating its object.
    journal.clear();
    events->getComponent<engine::EventSystem>()->setEnabled(false);
    tap({150, 150});
    drag({450, 150}, {650, 450});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(journal.empty());
    // A disabled event system also stops being the current one, so callers of current() have to
    // expect null.
    EXPECT_EQ(engine::EventSystem::current(), nullptr);
}

TEST_F(Dispatch, ADragWhoseReleaseCameWhileOffEndsQuietlyWhenBack) {
    InputFeed::pointerDown({450, 150});
    frame();
    InputFeed::pointerMove({500, 200});
    frame();
    events->setActive(false);
    // Moves the pointer by 200 px each way while nobody listens. No drag step for it may appear
    // later.
    InputFeed::pointerMove({700, 400});
    frame();
    InputFeed::pointerUp({700, 400});
    frame();
    EXPECT_EQ(names(journal), (std::vector<std::string>{"down", "begin", "drag"}));

    events->setActive(true);
    frame();
    // The piece still gets its up and end, so a component that began a drag can always put its
    // state back. No click is sent.
    EXPECT_EQ(names(journal), (std::vector<std::string>{"down", "begin", "drag", "up", "end"}));
}

TEST_F(Dispatch, ADisabledHandlerGetsNothingAndEventsBubbleToItsParent) {
    SceneObject& holder = imageBox(*canvas, "Holder", {0, 300, 300, 300});
    holder.addComponent<PointerJournal>(&journal, "holder");
    SceneObject& child = imageBox(holder, "Child", {10, 10, 100, 100});
    auto& own = child.addComponent<PointerJournal>(&journal, "child");
    // Only the handler component is off. The child's object and image stay active.
    own.setEnabled(false);

    tap({50, 350});
    // All three events carry the holder's prefix, so a disabled handler does not swallow them on
    // their way up.
    EXPECT_EQ(names(journal), (std::vector<std::string>{"holder.down", "holder.up", "holder.click"}));
}

TEST_F(Dispatch, AScrollViewTakesTheDragFromAButtonInsideIt) {
    SceneObject& view = imageBox(*canvas, "Scroll View", {0, 0, 800, 600});
    view.setAsFirstSibling();  // behind the others; the button moves inside it
    SceneObject& content = box(view, "Content", {0, -600, 800, 1200});
    // Passing true keeps the button where it was on screen, so the drag from (150, 150) still
    // starts on it.
    button->object().setParent(&content, true);
    auto& scroll = view.addComponent<engine::ScrollRect>();
    scroll.content = engine::ObjectRef(content);
    scroll.horizontal = false;
    // Without inertia the content rests where the drag left it, which allows an exact comparison
    // afterwards.
    scroll.inertia = false;

    const Vec2 before = Vec2(button->object().position());
    drag({150, 150}, {150, 350}, 4);
    EXPECT_EQ(clicks, 0) << "the drag went to the scroll view, so the tap is off";
    // The button moves with the content by the whole 200 px. The content is 600 taller than the
    // view and starts 600 below it, so this stays within the scrolling range.
    EXPECT_EQ(Vec2(button->object().position()) - before, Vec2(0, 200));
}
