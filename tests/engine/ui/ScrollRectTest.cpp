/*
 * Drags a large content object behind a smaller viewport and checks where it stops, how it is
 * clipped and how it glides after release. The fixture starts with the content's top-left corner
 * in view and inertia off, so positions after a drag are exact. Tests read the content's screen
 * rectangle, whose y grows as the content is dragged up.
 */
#include "tests/engine/ui/UiTestWorld.h"

#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiQueries.h"
#include "engine/ui/UiRenderer.h"

using namespace uitest;
using engine::ScrollRect;

namespace {

// A 400 x 300 view at (100, 100) over 800 x 600 of content whose top-left starts in view.
class ScrollView : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        makeEventSystem();
        SceneObject& canvas = makeCanvas();
        SceneObject& view = imageBox(canvas, "Scroll View", {100, 100, 400, 300});
        viewport = &box(view, "Viewport", {0, 0, 400, 300});
        // On screen it spans y from 100 - 300 = -200 to 400, so its top edge meets the viewport's
        // top.
        content = &box(*viewport, "Content", {0, -300, 800, 600});
        item = &imageBox(*content, "Item", {20, 500, 50, 50});  // near the content's top-left
        scroll = &view.addComponent<ScrollRect>();
        scroll->content = engine::ObjectRef(*content);
        scroll->viewport = engine::ObjectRef(*viewport);
        // Off by default here, or the content could move on after the pointer is released.
        scroll->inertia = false;
    }
    engine::Rect contentRect() const { return engine::screenRectOf(*content); }
    SceneObject* viewport = nullptr;
    SceneObject* content = nullptr;
    SceneObject* item = nullptr;
    ScrollRect* scroll = nullptr;
};

} // namespace

TEST_F(ScrollView, DraggingMovesOnlyAlongEnabledAxesAndStopsAtTheEdges) {
    scroll->horizontal = false;
    drag({300, 150}, {200, 250});
    EXPECT_EQ(contentRect().min(), Vec2(100, -100)) << "up by 100, not sideways";

    // A pull of 400 would put the bottom edge at 300, but it is held at the view's lower edge,
    // 100.
    drag({300, 150}, {300, 550});
    EXPECT_EQ(contentRect().min(), Vec2(100, 100)) << "the content's bottom edge stops at the view's";

    scroll->horizontal = true;
    scroll->vertical = false;
    drag({400, 200}, {250, 100});
    EXPECT_EQ(contentRect().min(), Vec2(-50, 100));
    // The view's right edge is at 500 and the content is 800 wide, so x stops at 500 - 800 = -300,
    // which is normalized position 1.
    drag({100, 200}, {-900, 200});
    EXPECT_EQ(contentRect().min(), Vec2(-300, 100)) << "the right edge stops at the view's";
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().x, 1);

    // Asks for the left edge and the top. With vertical scrolling off, y stays at 100 instead of
    // going back to -200.
    scroll->setNormalizedPosition({0, 1});
    EXPECT_EQ(contentRect().min(), Vec2(100, 100)) << "only the enabled axis moves";
}

TEST_F(ScrollView, TheViewportClipsItsChildrenInDrawingAndHitTesting) {
    engine::DrawList list;
    engine::drawUi(world, list, kScreen);
    ASSERT_EQ(list.commands().size(), 2u);
    EXPECT_FALSE(list.commands()[0].clip) << "the scroll view's own image is outside the viewport";
    ASSERT_TRUE(list.commands()[1].clip);
    const engine::Rect clip = *list.commands()[1].clip;
    EXPECT_EQ(clip.min(), Vec2(100, 100));
    EXPECT_EQ(Vec2(clip.width, clip.height), Vec2(400, 300));

    scroll->horizontal = false;
    // Lifts the item by 75, from 300 to 375. Its top is then at 425, which is 25 above the
    // viewport's edge at 400.
    drag({300, 150}, {300, 225});
    // The item now reaches above the view: its upper part is clipped away.
    const engine::Rect r = engine::screenRectOf(*item);
    EXPECT_EQ(Vec2(r.y, r.y + r.height), Vec2(375, 425));
    // The two probes lie on either side of that edge, at 398 and 423, both inside the item's own
    // rectangle.
    EXPECT_EQ(engine::uiObjectAt(world, {r.x + 10, 398})->name(), "Item");
    EXPECT_EQ(engine::uiObjectAt(world, {r.x + 10, r.y + r.height - 2}), nullptr);
}

TEST_F(ScrollView, InertiaGlidesOnAfterAFlickAndStaysInBounds) {
    scroll->inertia = true;
    scroll->horizontal = false;
    drag({300, 120}, {300, 220}, 2);
    const float atRelease = contentRect().y;
    frames(2);
    const float after = contentRect().y;
    EXPECT_GT(after, atRelease);
    // Long enough for the glide to die out, so the velocity must be exactly zero by then.
    frames(600);
    EXPECT_EQ(scroll->velocity(), Vec2(0, 0));
    EXPECT_LE(contentRect().y, 100) << "never past the bottom edge";
}
