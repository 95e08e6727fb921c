/*
 * Runs one canvas with a CanvasScaler through a table of scale modes and screen sizes. For each
 * row it sets the scaler's fields and the screen size, steps one frame so that the layout catches
 * up, then checks the scale factor and the resulting screen rectangles. Rows share the same
 * objects, so each one also shows that the scaler follows a change made while running.
 */
#include "tests/engine/ui/UiTestWorld.h"

#include <cmath>

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiQueries.h"

using namespace uitest;
using engine::CanvasScaler;
using engine::ScaleMode;
using engine::ScreenMatchMode;

namespace {

struct ScaleCase {
    ScaleMode mode;
    float constantFactor;
    ScreenMatchMode matchMode;
    Vec2 reference;
    float match;
    Vec2 screen;
    float scale;
};

} // namespace

TEST_F(UiTest, CanvasScalerScalesTheCanvasForTheScreen) {
    // A match of 0 follows the width, as in 1104 / 2208 = 0.5, and 1 follows the height, as in
    // 1080 / 1242. At 0.5 the ratios 1600 / 800 = 2 and 600 / 600 = 1 are blended by powers: 2^0.5
    // * 1^0.5 = sqrt(2). For the same screen Expand takes the smaller ratio, 1, and Shrink the
    // larger, 2.
    const ScaleCase cases[] = {
        {ScaleMode::ConstantPixelSize, 1, ScreenMatchMode::MatchWidthOrHeight, {}, 0, {1280, 720}, 1},
        {ScaleMode::ConstantPixelSize, 2, ScreenMatchMode::MatchWidthOrHeight, {}, 0, {1280, 720}, 2},
        {ScaleMode::ScaleWithScreenSize, 1, ScreenMatchMode::MatchWidthOrHeight, {2208, 1242}, 0, {1104, 621}, 0.5f},
        {ScaleMode::ScaleWithScreenSize, 1, ScreenMatchMode::MatchWidthOrHeight, {2208, 1242}, 0, {1280, 720}, 1280.0f / 2208},
        {ScaleMode::ScaleWithScreenSize, 1, ScreenMatchMode::MatchWidthOrHeight, {2208, 1242}, 1, {2560, 1080}, 1080.0f / 1242},
        {ScaleMode::ScaleWithScreenSize, 1, ScreenMatchMode::MatchWidthOrHeight, {800, 600}, 0.5f, {1600, 600}, std::sqrt(2.0f)},
        {ScaleMode::ScaleWithScreenSize, 1, ScreenMatchMode::Expand, {800, 600}, 0, {1600, 600}, 1},
        {ScaleMode::ScaleWithScreenSize, 1, ScreenMatchMode::Shrink, {800, 600}, 0, {1600, 600}, 2},
    };
    SceneObject& canvas = makeCanvas();
    auto& scaler = canvas.addComponent<CanvasScaler>();
    // A 100 x 100 corner piece anchored to the canvas's upper-right corner.
    SceneObject& corner = world.createObject("Corner", &canvas);
    auto& r = corner.addRect();
    r.setAnchors({1, 1}, {1, 1});
    r.setPivot({1, 1});
    r.setSizeDelta({100, 100});

    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "screen " << c.screen.x << "x" << c.screen.y << " match " << c.match);
        // Every field is written for every row, so nothing is left over from the row before.
        scaler.uiScaleMode = c.mode;
        scaler.scaleFactor = c.constantFactor;
        scaler.screenMatchMode = c.matchMode;
        scaler.referenceResolution = c.reference;
        scaler.matchWidthOrHeight = c.match;
        engine::InputFeed::setScreenSize(c.screen);
        frame();
        const float s = canvas.getComponent<engine::Canvas>()->scaleFactor();
        EXPECT_NEAR(s, c.scale, 1e-4);
        // Canvas units times the scale must give the screen back. At scale 2 a 1280 px wide screen
        // leaves the canvas 640 units wide.
        EXPECT_NEAR(canvas.rect()->size().x * s, c.screen.x, 1e-2);
        EXPECT_NEAR(canvas.rect()->size().y * s, c.screen.y, 1e-2);
        const engine::Rect cr = engine::screenRectOf(canvas);
        EXPECT_NEAR(cr.x, 0, 1e-3);
        EXPECT_NEAR(cr.y, 0, 1e-3);
        const engine::Rect pr = engine::screenRectOf(corner);
        // The corner piece must end exactly at the screen's upper-right corner, whatever the
        // scale.
        EXPECT_NEAR(pr.x + pr.width, c.screen.x, 1e-2);
        EXPECT_NEAR(pr.y + pr.height, c.screen.y, 1e-2);
        // The piece grows with the scale: 200 px at scale 2, 50 px at scale 0.5.
        EXPECT_NEAR(pr.width, 100 * c.scale, 1e-2);
    }
}
