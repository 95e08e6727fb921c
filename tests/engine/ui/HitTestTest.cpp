/*
 * Checks which UI object a screen point belongs to and which button a tap there clicks. The tests
 * stack overlapping objects on a canvas, then tap or query a point and compare names. Taps go
 * through the event system and leave button names in a list, while queries ask for the topmost
 * object directly. Between them the cases cover drawing order, graphics and groups that let events
 * through, transparent pixels and clipping by a mask.
 */
#include "tests/engine/ui/UiTestWorld.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiQueries.h"

using namespace uitest;
using engine::Button;

namespace {

class HitTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Without an event system the taps would not be turned into clicks.
        makeEventSystem();
    }
    // A button that notes its clicks by name.
    Button& button(SceneObject& parent, const std::string& name, engine::Rect r) {
        SceneObject& o = imageBox(parent, name, r);
        auto& b = o.addComponent<Button>();
        // The name is captured by value, because the listener is called long after this function
        // has returned.
        b.onClick.addListener([this, name] { hits.push_back(name); });
        return b;
    }
    // Names of the clicked buttons in click order. A test clears it to start a new count.
    std::vector<std::string> hits;
};

} // namespace

TEST_F(HitTest, TheLastDrawnOfOverlappingButtonsGetsTheTap) {
    SceneObject& canvas = makeCanvas();
    // Both squares cover (200, 200), but Front starts at 150, so (120, 120) lies in Back alone.
    button(canvas, "Back", {100, 100, 200, 200});
    button(canvas, "Front", {150, 150, 200, 200});
    tap({200, 200});
    tap({120, 120});  // only the back one is there
    EXPECT_EQ(hits, (std::vector<std::string>{"Front", "Back"}));

    // A canvas of a higher sorting order is on top even when it comes first in the tree.
    SceneObject& overlay = makeCanvas("Overlay", 5);
    // Being first among its siblings would put it underneath, so only the sorting order of 5 can
    // bring it to the top.
    overlay.setAsFirstSibling();
    button(overlay, "Overlay", {0, 0, 800, 600});
    hits.clear();
    tap({200, 200});
    EXPECT_EQ(hits, (std::vector<std::string>{"Overlay"}));
    EXPECT_EQ(engine::uiObjectAt(world, {200, 200})->name(), "Overlay");
}

TEST_F(HitTest, GraphicsThatDoNotCatchEventsLetTheTapThrough) {
    SceneObject& canvas = makeCanvas();
    button(canvas, "Button", {100, 100, 200, 200});

    SceneObject& decoration = imageBox(canvas, "Decoration", {100, 100, 200, 200});
    decoration.getComponent<engine::UiImage>()->raycastTarget = false;

    SceneObject& panel = box(canvas, "Panel", {0, 0, 800, 600});
    panel.addComponent<engine::CanvasGroup>().blocksRaycasts = false;
    // The veil covers the button and catches events by itself. Only the group on its parent lets
    // the tap through.
    imageBox(panel, "Veil", {0, 0, 800, 600});

    tap({200, 200});
    EXPECT_EQ(hits, (std::vector<std::string>{"Button"}));

    // The same veil blocks once its group stops letting events through.
    panel.getComponent<engine::CanvasGroup>()->blocksRaycasts = true;
    tap({200, 200});
    // Still the one click from before: the veil took the second tap.
    EXPECT_EQ(hits.size(), 1u);
    EXPECT_EQ(engine::uiObjectAt(world, {200, 200})->name(), "Veil");
}

TEST_F(HitTest, AlphaThresholdRejectsTheTransparentCorner) {
    SceneObject& canvas = makeCanvas();
    button(canvas, "Below", {0, 0, 400, 400});
    SceneObject& picture = imageBox(canvas, "Picture", {0, 0, 400, 400});
    auto& image = *picture.getComponent<engine::UiImage>();
    image.sprite = quarterCutTexture();
    image.alphaHitTestMinimumThreshold = 0.5f;

    // The points probe three quarters of the 400 x 400 picture: lower left, upper right and upper
    // left. Only the first has alpha below 0.5.
    EXPECT_EQ(engine::uiObjectAt(world, {50, 50})->name(), "Below") << "transparent lower-left quarter";
    EXPECT_EQ(engine::uiObjectAt(world, {300, 300})->name(), "Picture");
    EXPECT_EQ(engine::uiObjectAt(world, {50, 300})->name(), "Picture");
    tap({50, 50});
    EXPECT_EQ(hits, (std::vector<std::string>{"Below"}));

    // Without a threshold the whole rectangle counts.
    image.alphaHitTestMinimumThreshold = 0;
    EXPECT_EQ(engine::uiObjectAt(world, {50, 50})->name(), "Picture");
}

TEST_F(HitTest, ClippedPartsOfAChildAreNotHit) {
    SceneObject& canvas = makeCanvas();
    button(canvas, "Below", {0, 0, 800, 600});
    SceneObject& window = box(canvas, "Window", {100, 100, 200, 200});
    window.addComponent<engine::RectMask2D>();
    button(window, "Wide", {0, 0, 600, 100});  // reaches past the window's right edge

    // On screen Wide runs from x = 100 to 700, but the window ends at 300. The point (500, 150) is
    // inside the child's rectangle and outside the mask, so it falls through to Below.
    EXPECT_EQ(engine::uiObjectAt(world, {150, 150})->name(), "Wide");
    EXPECT_EQ(engine::uiObjectAt(world, {500, 150})->name(), "Below");
}

TEST_F(HitTest, QueriesGiveScreenRectanglesAndWhetherThePointerIsOnTheUi) {
    SceneObject& canvas = makeCanvas();
    SceneObject& panel = box(canvas, "Panel", {100, 50, 300, 200});
    SceneObject& child = box(panel, "Child", {10, 20, 30, 40});
    child.addComponent<engine::RawImage>();
    frame();

    const engine::Rect r = engine::screenRectOf(child);
    // Offsets add up through the parent: 100 + 10 = 110 and 50 + 20 = 70. The centre is half the
    // child's size further, (110 + 15, 70 + 20).
    EXPECT_FLOAT_EQ(r.x, 110);
    EXPECT_FLOAT_EQ(r.y, 70);
    EXPECT_FLOAT_EQ(r.width, 30);
    EXPECT_EQ(engine::screenCenterOf(child), Vec2(125, 90));

    engine::InputFeed::pointerMove({125, 90});
    frame();
    EXPECT_TRUE(engine::isPointerOverUi());
    engine::InputFeed::pointerMove({500, 500});
    frame();
    EXPECT_FALSE(engine::isPointerOverUi()) << "the panel has no graphic";
}
