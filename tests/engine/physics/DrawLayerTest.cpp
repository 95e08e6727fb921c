// Draw layers and line materials: a canvas placed among the world's renderers, effects on UI
// graphics, round ends, textures and blend modes of lines, and the strip kept between frames.
#include <gtest/gtest.h>

#include "engine/media/FrameComposer.h"
#include "engine/media/LineRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayer.h"
#include "engine/ui/GraphicEffects.h"
#include "engine/ui/RawImage.h"
#include "tests/engine/physics/PhysicsFixtures.h"

using engine::DrawList;
using engine::Vec3;

namespace {

// Commands are matched by texture pointer, not by pixels, so each test keeps the pointer it gets
// here to find its drawing again.
std::shared_ptr<engine::Texture> texture(const char* name) {
    return engine::Texture::fromImage(engine::Image(2, 2, {1, 2, 3, 255}), name);
}

// Gives each picture a canvas of its own with the image as its child. The image is returned, so a
// test reaches the canvas through object().parent().
engine::RawImage& picture(engine::World& world, const char* name, int sortingOrder,
                          std::shared_ptr<engine::Texture> t) {
    auto& canvas = world.createObject(name);
    canvas.addRect();
    canvas.addComponent<engine::Canvas>().sortingOrder = sortingOrder;
    auto& image = world.createObject(std::string(name) + "Image", &canvas);
    image.addRect();
    auto& raw = image.addComponent<engine::RawImage>();
    raw.texture = std::move(t);
    return raw;
}

// A horizontal line from x = 100 to 300, 10 wide. It gets no texture here, which is why at(list,
// nullptr) finds it.
engine::LineRenderer& stroke(engine::World& world, int sortingOrder) {
    auto& l = world.createObject("Stroke").addComponent<engine::LineRenderer>();
    l.positions = {{100, 100, 0}, {300, 100, 0}};
    l.setWidth(10, 10);
    l.sortingOrder = sortingOrder;
    return l;
}

// Index of the first command drawn with this texture (or without one), -1 if none.
int at(const DrawList& list, const std::shared_ptr<engine::Texture>& t) {
    const auto& c = list.commands();
    for (std::size_t i = 0; i < c.size(); ++i)
        if (c[i].texture == t) return static_cast<int>(i);
    // -1 is smaller than any real index, so a missing drawing would pass a "less than" check
    // unless its index is tested first.
    return -1;
}

} // namespace

TEST(DrawLayers, ALayeredCanvasDrawsAmongWorldRenderersAndTheOthersStayOnTop) {
    engine::World world;
    physicstest::pixelCamera(world);
    const auto paper = texture("paper");
    const auto toolbar = texture("toolbar");
    auto& layered = picture(world, "Paper", 0, paper);
    // The layer goes on the canvas, not on the image. Its order of -1 is below the stroke's 5, so
    // the paper comes first.
    layered.object().parent()->addComponent<engine::CanvasLayer>().sortingOrder = -1;
    picture(world, "Toolbar", 0, toolbar);
    stroke(world, 5);

    DrawList list;
    engine::FrameComposer::compose(world, list, {800, 600});
    const int paperAt = at(list, paper);
    const int strokeAt = at(list, nullptr);
    const int toolbarAt = at(list, toolbar);
    // Rules out the -1 of a missing paper; the two comparisons below then prove that the stroke
    // and the toolbar were drawn too.
    ASSERT_GE(paperAt, 0);
    EXPECT_LT(paperAt, strokeAt);
    EXPECT_LT(strokeAt, toolbarAt);
    // at() stops at the first match, so a second drawing of the paper shows up only by counting.
    int papers = 0;
    for (const auto& c : list.commands()) papers += c.texture == paper;
    EXPECT_EQ(papers, 1);  // not drawn again over the world

    // Without the layer the canvas is over the world, as every scene has it.
    layered.object().parent()->getComponent<engine::CanvasLayer>()->setEnabled(false);
    list.clear();
    engine::FrameComposer::compose(world, list, {800, 600});
    EXPECT_GT(at(list, paper), at(list, nullptr));
}

TEST(DrawLayers, AShadowDrawsTheGraphicMovedUnderItAndABlendModeReachesItsCommands) {
    engine::World world;
    const auto t = texture("icon");
    auto& raw = picture(world, "Icons", 0, t);
    raw.object().rect()->setSizeDelta({100, 100});
    auto& shadow = raw.object().addComponent<engine::Shadow>();
    shadow.effectColor = {0, 0, 0, 0.5f};
    shadow.effectDistance = {3, -3};
    raw.object().addComponent<engine::GraphicBlend>().blend = engine::BlendMode::Multiply;

    DrawList list;
    engine::FrameComposer::compose(world, list, {800, 600});
    // One command for the shadow and one for the graphic. Later commands draw over earlier ones,
    // so the shadow has to be the first.
    ASSERT_EQ(list.commands().size(), 2u);
    const auto& under = list.commands()[0];
    const auto& over = list.commands()[1];
    EXPECT_EQ(under.vertices[0].position, over.vertices[0].position + engine::Vec2(3, -3));
    // The shadow takes the effect colour, not the colour of the graphic it copies.
    EXPECT_EQ(under.vertices[0].color, (engine::Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(over.blend, engine::BlendMode::Multiply);
}

TEST(LineMaterials, TextureBlendRoundEndsAndAStripKeptUntilItsInputsChange) {
    engine::World world;
    auto& camera = physicstest::pixelCamera(world);
    auto& l = stroke(world, 0);
    const auto pencil = texture("pencil");
    l.material = {pencil, engine::BlendMode::Add, 5};

    const auto strip = l.buildStrip(camera.view());
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->texture, pencil);
    EXPECT_EQ(strip->blend, engine::BlendMode::Add);
    // 4 strip vertices, and per end a centre and 5 on the arc (the middle one at its tip).
    ASSERT_EQ(strip->vertices.size(), 4u + 2 * 6);
    // The 5 arc points between the strip's two corners leave 6 gaps, and each makes a triangle
    // with the centre. That is 6 × 3 = 18 indices per end, plus 6 for the strip's two triangles:
    // 42 in all.
    EXPECT_EQ(strip->indices.size(), 6u + 2 * 6 * 3);
    // Both start far on the wrong side, so the first vertex replaces them.
    float leftmost = 1e9f;
    float rightmost = -1e9f;
    for (const auto& v : strip->vertices) {
        leftmost = std::min(leftmost, v.position.x);
        rightmost = std::max(rightmost, v.position.x);
        EXPECT_GE(v.uv.x, 0.0f);
        EXPECT_LE(v.uv.x, 1.0f);
    }
    // Half of the width 10 is 5, so the round ends reach 100 - 5 = 95 and 300 + 5 = 305.
    EXPECT_NEAR(leftmost, 95, 0.01f);  // a half width beyond each end
    EXPECT_NEAR(rightmost, 305, 0.01f);

    DrawList list;
    l.draw(camera.view(), list);
    l.draw(camera.view(), list);
    // The direct buildStrip() call and both draws together come to a single counted build.
    EXPECT_EQ(l.stripBuilds(), 1u);
    // The point goes straight into the list with no call to announce it, so the next draw has to
    // notice the change by itself.
    l.positions.push_back({300, 200, 0});
    l.draw(camera.view(), list);
    EXPECT_EQ(l.stripBuilds(), 2u);
    // The points stay as they are: a change of colour alone also makes the kept strip out of date.
    l.setColors({1, 0, 0, 1}, {1, 0, 0, 1});
    l.draw(camera.view(), list);
    EXPECT_EQ(l.stripBuilds(), 3u);
    // Each of the four draws adds a command, whether its strip was kept or built again.
    EXPECT_EQ(list.commands().size(), 4u);
}
