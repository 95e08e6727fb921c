/*
 * Checks the geometry that world renderers hand over for drawing, by reading vertices, colours,
 * textures and clips from the commands instead of rendering pixels. Lines are tested through
 * `buildStrip` and sprites through `draw`, both with a view taken from a test camera. The last two
 * tests go through `WorldDrawContributor`, which finds the main camera, orders the renderers and
 * applies clipping. Draw lists accumulate, so they are cleared before being filled again.
 */
#include <gtest/gtest.h>

#include "engine/media/LineRenderer.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/media/WorldClip.h"
#include "engine/media/WorldDrawContributor.h"
#include "tests/engine/physics/PhysicsFixtures.h"

using engine::Color;
using engine::DrawCommand;
using engine::LineRenderer;
using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec3;

namespace {

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

void expectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The sign tells on which side of `a` the vector `b` points; zero means they are parallel.
float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Whether the command's triangles cover the point.
bool covers(const DrawCommand& c, Vec2 p) {
    // Writing the bound as `i + 2 < size` keeps an empty list from wrapping around, as `size - 2`
    // would with an unsigned type.
    for (std::size_t i = 0; i + 2 < c.indices.size(); i += 3) {
        const Vec2 a = c.vertices[c.indices[i]].position;
        const Vec2 b = c.vertices[c.indices[i + 1]].position;
        const Vec2 d = c.vertices[c.indices[i + 2]].position;
        const float s1 = cross(b - a, p - a), s2 = cross(d - b, p - b), s3 = cross(a - d, p - d);
        // Equal signs mean the point is on the same side of all three edges. Both signs are
        // accepted, so the winding does not matter, and zero counts, so points on an edge are
        // covered.
        if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
    }
    return false;
}

// Sets the same width at both ends; tests that need a taper change `endWidth` afterwards.
LineRenderer& line(engine::World& world, const char* name, std::vector<Vec3> points, float width) {
    auto& l = world.createObject(name).addComponent<LineRenderer>();
    l.setPositions(std::move(points));
    l.setWidth(width, width);
    return l;
}

std::shared_ptr<engine::Texture> texture(int w, int h) {
    return engine::Texture::fromImage(engine::Image(w, h, {255, 255, 255, 255}), "white");
}

} // namespace

TEST(LineRenderer, HorizontalLineInPixelSpaceHasTheExpectedStripWidthsAndColours) {
    engine::World world;
    auto& camera = physicstest::pixelCamera(world);
    auto& l = line(world, "Stroke", {{100, 100, 0}, {300, 100, 0}}, 10);
    l.endWidth = 20;
    l.setColors(kRed, kBlue);

    const auto strip = l.buildStrip(camera.view());
    ASSERT_TRUE(strip);
    EXPECT_FALSE(strip->texture);
    // Two vertices per point, the one to the left of the line's direction first. The start is 100
    // ± 5 for width 10, the end 100 ± 10 for width 20.
    ASSERT_EQ(strip->vertices.size(), 4u);
    expectNear(strip->vertices[0].position, {100, 105});
    expectNear(strip->vertices[1].position, {100, 95});
    expectNear(strip->vertices[2].position, {300, 110});
    expectNear(strip->vertices[3].position, {300, 90});
    EXPECT_EQ(strip->vertices[0].color, kRed);
    EXPECT_EQ(strip->vertices[3].color, kBlue);
    // The two triangles share the edge from 1 to 2 and wind the same way.
    EXPECT_EQ(strip->indices, (std::vector<int>{0, 1, 2, 1, 3, 2}));

    EXPECT_TRUE(covers(*strip, {101, 100}));
    EXPECT_TRUE(covers(*strip, {200, 107}));   // 15 wide halfway
    EXPECT_FALSE(covers(*strip, {200, 108}));
    EXPECT_TRUE(covers(*strip, {299, 109}));
    // At x = 120 a tenth of the line is done, so half the width is 5.5 and a point 6 away is
    // outside.
    EXPECT_FALSE(covers(*strip, {120, 106}));
    // The strip ends square at its points, with no cap beyond them.
    EXPECT_FALSE(covers(*strip, {99, 100}));
    EXPECT_FALSE(covers(*strip, {301, 100}));
}

TEST(LineRenderer, WidthAndColourFollowTheDistanceAlongTheLineAndCornersMitre) {
    engine::World world;
    auto& camera = physicstest::pixelCamera(world);
    auto& l = line(world, "Corner", {{100, 100, 0}, {150, 100, 0}, {150, 250, 0}}, 10);
    l.endWidth = 50;  // the corner is a quarter of the way along: 20 wide there
    l.setColors({0, 0, 0, 1}, {1, 1, 1, 1});
    const auto strip = l.buildStrip(camera.view());
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->vertices.size(), 6u);
    // Red runs from 0 to 1, so it equals the share of the length covered: 50 of 200. Counting
    // points instead would give 0.5.
    EXPECT_NEAR(strip->vertices[2].color.r, 0.25f, 1e-5f);
    // A right-angle corner: the outer and inner vertices sit on the diagonal, half a width
    // away on each side line.
    expectNear(strip->vertices[2].position, {140, 110});
    // Both corner vertices are 10 · sqrt(2), about 14.1, from the corner point. That extra reach
    // keeps the strip 20 wide on both sides of the bend.
    expectNear(strip->vertices[3].position, {160, 90});
    // The line now runs upwards, so the left vertex has the smaller x: 150 - 25 for the end width
    // of 50.
    expectNear(strip->vertices[4].position, {125, 250});
    expectNear(strip->vertices[5].position, {175, 250});
    EXPECT_EQ(strip->indices.size(), 12u);
}

TEST(LineRenderer, WidthsAreWorldUnitsSeenAtTheirDepthAndLocalPointsFollowTheObject) {
    engine::World world;
    auto& camera = physicstest::mainCamera(world, {0, 0, -10}, {0, 0, 800, 600});
    camera.fieldOfView = 90;  // 600 pixels span 20 units at depth 10: 30 pixels a unit
    auto& l = line(world, "Far", {{0, 0, 0}, {1, 0, 0}}, 1);
    auto strip = l.buildStrip(camera.view());
    ASSERT_TRUE(strip);
    EXPECT_NEAR(strip->vertices[0].position.y - strip->vertices[1].position.y, 30, 1e-3f);
    // World x = 0 is the middle of the viewport at pixel 400, and one unit adds 30.
    EXPECT_NEAR(strip->vertices[2].position.x, 430, 1e-3f);

    // From here the points pass through the object's transform: 0 becomes 1, seen at 430, and 1
    // becomes 1 · 2 + 1 = 3, seen at 490.
    l.useWorldSpace = false;
    l.object().setPosition({1, 0, 0});
    l.object().setLocalScale({2, 2, 2});
    strip = l.buildStrip(camera.view());
    ASSERT_TRUE(strip);
    EXPECT_NEAR(strip->vertices[0].position.x, 430, 1e-3f);
    EXPECT_NEAR(strip->vertices[2].position.x, 490, 1e-3f);

    // Behind the camera there is nothing to draw.
    l.setPositions({{0, 0, -20}, {1, 0, 0}});
    // The camera is at z = -10, so only the first point is behind it, yet no strip is built at
    // all.
    EXPECT_FALSE(l.buildStrip(camera.view()));
}

TEST(LineRenderer, DegenerateLines) {
    engine::World world;
    auto& camera = physicstest::pixelCamera(world);
    auto& l = line(world, "Dots", {{10, 10, 0}}, 4);
    // A single point has no direction to lay a width across, and neither have two equal points
    // below.
    EXPECT_FALSE(l.buildStrip(camera.view()));
    l.setPositions({{10, 10, 0}, {10, 10, 0}});
    EXPECT_FALSE(l.buildStrip(camera.view()));

    // A repeated point keeps its two vertices and borrows its neighbour's direction.
    l.setPositions({{10, 10, 0}, {10, 10, 0}, {30, 10, 0}});
    const auto strip = l.buildStrip(camera.view());
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->vertices.size(), 6u);
    // Half the width of 4 is 2. A direction computed from the zero-length segment would be NaN,
    // which also fails this check.
    for (const auto& v : strip->vertices) EXPECT_NEAR(std::abs(v.position.y - 10), 2, 1e-4f);

    l.setPositionCount(5);
    // Points added by raising the count start at zero.
    EXPECT_EQ(l.position(4), Vec3(0));
    l.setPosition(4, {1, 2, 3});
    EXPECT_EQ(l.position(4), Vec3(1, 2, 3));
    engine::Log::setSink(nullptr);
    // Index 5 is one past the end; the write must be ignored and must not lengthen the line. The
    // log sink is not tied to this world, so it is restored right after the call.
    l.setPosition(5, {9, 9, 9});
    engine::Log::restoreDefaultSink();
    EXPECT_EQ(l.positionCount(), 5);
}

TEST(SpriteRenderer, QuadIsTheTextureCentredOnItsObjectAtPixelsPerUnit) {
    engine::World world;
    auto& camera = physicstest::pixelCamera(world);
    auto& o = world.createObject("Sprite");
    o.setPosition({400, 300, 0});
    auto& sprite = o.addComponent<SpriteRenderer>();
    sprite.sprite = texture(200, 100);
    sprite.pixelsPerUnit = 2;  // 100 × 50 units, which this camera shows as pixels
    sprite.color = kRed;
    sprite.flipX = true;

    engine::DrawList list;
    sprite.draw(camera.view(), list);
    ASSERT_EQ(list.commands().size(), 1u);
    const DrawCommand& c = list.commands()[0];
    EXPECT_EQ(c.texture, sprite.sprite.value);
    // 100 × 50 units around (400, 300) start at 400 - 50 and 300 - 25.
    expectNear(c.vertices[0].position, {350, 275});
    expectNear(c.vertices[2].position, {450, 325});
    EXPECT_EQ(c.vertices[0].color, kRed);
    // Only u is swapped by the flip. v is 1 at the lower edge, so texture rows run from top to
    // bottom.
    expectNear(c.vertices[0].uv, {1, 1});  // flipped: the lower-left shows the right edge
    expectNear(c.vertices[2].uv, {0, 0});

    o.setLocalEulerAngles({0, 0, 90});
    list.clear();
    sprite.draw(camera.view(), list);
    // The quarter turn takes the lower-left offset (-50, -25) to (25, -50), giving (425, 250).
    expectNear(list.commands()[0].vertices[0].position, {425, 250});

    sprite.sprite = {};
    list.clear();
    sprite.draw(camera.view(), list);
    EXPECT_TRUE(list.commands().empty());
}

TEST(WorldDrawContributor, DrawsThroughTheMainCameraBySortingOrderThenTreeOrder) {
    engine::World world;
    engine::DrawList list;
    engine::WorldDrawContributor contributor;
    const Vec2 screen{800, 600};

    // Red differs between the renderers and serves as their label in the result. The pointer
    // returned lets the caller disable the sprite.
    auto sprite = [&](const char* name, int order, Color color) {
        auto& s = world.createObject(name).addComponent<SpriteRenderer>();
        s.sprite = texture(4, 4);
        s.sortingOrder = order;
        s.color = color;
        return &s;
    };
    sprite("S2", 2, {0.2f, 0, 0, 1});
    auto& l0 = line(world, "L0", {{0, 0, 0}, {100, 0, 0}}, 2);
    l0.setColors({0.0f, 1, 0, 1}, {0.0f, 1, 0, 1});
    sprite("S0", 0, {0.3f, 0, 0, 1});
    auto& l1 = line(world, "L1", {{0, 0, 0}, {100, 0, 0}}, 2);
    l1.sortingOrder = 1;
    l1.setColors({0.1f, 1, 0, 1}, {0.1f, 1, 0, 1});
    // With order -5 this would be drawn first if disabled renderers were not skipped.
    sprite("Off", -5, {0.9f, 0, 0, 1})->setEnabled(false);

    contributor.contribute(world, list, screen);
    EXPECT_TRUE(list.commands().empty());  // no main camera yet

    auto& camera = physicstest::pixelCamera(world);
    camera.clearColor = {0.5f, 0.5f, 0.5f, 1};
    // Without the fixture's pixel viewport, the camera takes its part of `screen` from the
    // fractions in `viewport`.
    camera.clearPixelViewport();
    contributor.contribute(world, list, screen);
    std::vector<std::string> order;
    for (const auto& c : list.commands()) {
        const Color k = c.vertices[0].color;
        order.push_back(engine::concat(c.texture ? "sprite " : "line ", k.r));
    }
    // L0 and S0 share order 0, so their place in the tree decides. L1 with 1 and S2 with 2 follow,
    // although S2 was created first.
    EXPECT_EQ(order, (std::vector<std::string>{"line 0", "sprite 0.3", "line 0.1", "sprite 0.2"}));
    EXPECT_EQ(list.clearColor(), camera.clearColor);
    EXPECT_FALSE(list.commands()[0].clip);

    // A camera on part of the screen clips what it draws to that part.
    list.clear();
    camera.viewport = {0, 0, 0.5f, 1};
    contributor.contribute(world, list, screen);
    ASSERT_FALSE(list.commands().empty());
    ASSERT_TRUE(list.commands()[0].clip);
    // Half of the 800 pixel screen width.
    EXPECT_EQ(list.commands()[0].clip->width, 400);
}

// Strokes kept on a picture: every renderer under the clipping object, and only those, is cut to
// the UI object's rectangle, within the camera's part of the screen.
TEST(WorldClip, ClipsTheRenderersBelowItToTheRectangleOfItsUiObject) {
    engine::World world;
    engine::DrawList list;
    engine::WorldDrawContributor contributor;
    auto& camera = physicstest::pixelCamera(world);
    camera.clearPixelViewport();
    auto& paper = world.createObject("Papel");
    paper.addRect().setSizeDelta({200, 100});
    paper.setPosition({300, 250, 0});  // centred: 200..400 by 200..300
    auto& strokes = world.createObject("Desenhos");
    auto& clip = strokes.addComponent<engine::WorldClip>();
    // The paper is not a parent of the strokes: the clip takes its shape from this reference and
    // its reach from the tree.
    clip.rect = &paper;
    auto& inside = line(world, "Line", {{0, 250, 0}, {800, 250, 0}}, 4);
    inside.object().setParent(&strokes);
    // A grandchild of the clipping object, to show that the clip reaches below direct children.
    auto& deeper = world.createObject("PaintLine", &inside.object()).addComponent<LineRenderer>();
    deeper.setPositions({{300, 0, 0}, {300, 600, 0}});
    line(world, "Cursor", {{0, 10, 0}, {800, 10, 0}}, 4);

    // Draws again with the current settings and returns the clips in drawing order: Line,
    // PaintLine, Cursor.
    auto clips = [&] {
        list.clear();
        contributor.contribute(world, list, {800, 600});
        std::vector<std::optional<engine::Rect>> out;
        for (const auto& c : list.commands()) out.push_back(c.clip);
        return out;
    };
    const engine::Rect onPaper{200, 200, 200, 100};
    EXPECT_EQ(clips(), (std::vector<std::optional<engine::Rect>>{onPaper, onPaper, std::nullopt}));

    camera.viewport = {0, 0, 0.3125f, 1};  // 250 pixels wide: the paper's left half
    // The paper starts at x = 200 and the camera's part ends at 250, which leaves 50 pixels.
    // Cursor is not under the clip and gets the camera's whole part.
    EXPECT_EQ(clips(), (std::vector<std::optional<engine::Rect>>{engine::Rect{200, 200, 50, 100}, engine::Rect{200, 200, 50, 100},
                                                                 engine::Rect{0, 0, 250, 600}}));
    camera.viewport = {0, 0, 1, 1};
    clip.setEnabled(false);
    // A full-screen camera adds no clip of its own, so with the component disabled nothing is cut.
    EXPECT_EQ(clips(), (std::vector<std::optional<engine::Rect>>{std::nullopt, std::nullopt, std::nullopt}));
}
