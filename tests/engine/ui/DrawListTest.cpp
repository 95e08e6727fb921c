/*
 * Builds small canvas trees, has drawUi turn them into a DrawList and inspects the commands, with
 * no picture being rendered. Order is tested by giving each image its own shade of red and reading
 * the shades back. The other tests look at vertex positions, uv coordinates, alpha and covered
 * area. Every check draws into a new list, so it sees the tree as it stands at that moment.
 */
#include "tests/engine/ui/UiTestWorld.h"

#include <cmath>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiRenderer.h"

using namespace uitest;
using engine::Color;
using engine::DrawCommand;
using engine::UiImage;

namespace {

class Drawing : public UiTest {
protected:
    // The red value serves as the image's identity. Use distinct multiples of 0.1, since reds
    // rounds to one decimal.
    SceneObject& tinted(SceneObject& parent, const std::string& name, engine::Rect r, float red) {
        SceneObject& o = imageBox(parent, name, r);
        o.getComponent<UiImage>()->color = Color(red, 0, 0, 1);
        return o;
    }
    std::vector<float> reds() {
        engine::DrawList list;
        engine::drawUi(world, list, kScreen);
        std::vector<float> out;
        // Rounding to tenths lets the result be compared with == against literals such as 0.3f.
        // One vertex is enough because the whole box has one colour, and at() throws if a command
        // has no vertices.
        for (const DrawCommand& c : list.commands()) out.push_back(std::round(c.vertices.at(0).color.r * 10) / 10);
        return out;
    }
    engine::DrawList draw() {
        engine::DrawList list;
        engine::drawUi(world, list, kScreen);
        return list;
    }
};

// Area of the triangles of a command, in screen pixels.
float area(const DrawCommand& c) {
    float sum = 0;
    // Indices come in threes, one triangle each. Overlapping triangles would be counted twice, so
    // the sum equals the visible area only when they do not overlap.
    for (std::size_t i = 0; i + 2 < c.indices.size(); i += 3) {
        const Vec2 a = c.vertices[static_cast<std::size_t>(c.indices[i])].position;
        const Vec2 b = c.vertices[static_cast<std::size_t>(c.indices[i + 1])].position;
        const Vec2 d = c.vertices[static_cast<std::size_t>(c.indices[i + 2])].position;
        // Half the cross product of two edges. The corners (0,0), (200,0) and (0,200) give 40000 /
        // 2 = 20000, and abs makes the winding direction irrelevant.
        sum += std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) / 2;
    }
    return sum;
}

} // namespace

TEST_F(Drawing, DrawOrderFollowsSortingOrderThenTheTree) {
    SceneObject& main = makeCanvas("Main", 0);
    SceneObject& panel = tinted(main, "Panel", {0, 0, 400, 400}, 0.1f);
    tinted(panel, "First", {0, 0, 10, 10}, 0.2f);
    SceneObject& second = tinted(panel, "Second", {0, 0, 10, 10}, 0.3f);
    tinted(second, "Inner", {0, 0, 10, 10}, 0.4f);
    tinted(main, "Last", {0, 0, 10, 10}, 0.5f);
    SceneObject& back = makeCanvas("Back", -1);  // later in the tree, lower order
    tinted(back, "Backdrop", {0, 0, 800, 600}, 0.6f);

    // Back comes first through its order of -1. Within Main a parent is drawn before its children,
    // and a whole subtree before the next sibling, so Inner (0.4) precedes Last (0.5).
    EXPECT_EQ(reds(), (std::vector<float>{0.6f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f}));

    // Second takes Inner along when it moves. Last then drops out through its inactive object and
    // First through its disabled image alone.
    second.setAsFirstSibling();
    main.findChild("Last")->setActive(false);
    panel.findChild("First")->getComponent<UiImage>()->setEnabled(false);
    EXPECT_EQ(reds(), (std::vector<float>{0.6f, 0.1f, 0.3f, 0.4f}));

    // Switching off the canvas component removes everything below it, here the Backdrop (0.6).
    back.getComponent<engine::Canvas>()->setEnabled(false);
    EXPECT_EQ(reds(), (std::vector<float>{0.1f, 0.3f, 0.4f}));
}

TEST_F(Drawing, QuadsSitOnTheRectangleWithColourTimesGroupAlpha) {
    SceneObject& canvas = makeCanvas();
    SceneObject& panel = box(canvas, "Panel", {0, 0, 800, 600});
    // Group alphas multiply down the tree: 0.5 * 0.5 = 0.25, which takes the picture's own 0.8 to
    // 0.2.
    panel.addComponent<engine::CanvasGroup>().alpha = 0.5f;
    SceneObject& inner = box(panel, "Inner", {0, 0, 800, 600});
    inner.addComponent<engine::CanvasGroup>().alpha = 0.5f;
    SceneObject& picture = box(inner, "Picture", {100, 50, 200, 100});
    auto& raw = picture.addComponent<engine::RawImage>();
    raw.texture = quarterCutTexture();
    raw.color = Color(1, 1, 1, 0.8f);
    // Selects the right half of the texture at full height, so u runs from 0.5 to 1.
    raw.uvRect = {0.5f, 0, 0.5f, 1};

    auto list = draw();
    ASSERT_EQ(list.commands().size(), 1u);
    const DrawCommand& c = list.commands()[0];
    EXPECT_EQ(c.texture, raw.texture.value);
    EXPECT_FLOAT_EQ(c.vertices[0].color.a, 0.8f * 0.25f);
    EXPECT_EQ(c.vertices[0].position, Vec2(100, 50));   // lower-left
    EXPECT_EQ(c.vertices[2].position, Vec2(300, 150));  // upper-right
    // uvRect counts v from the bottom and the draw list from the top, so the lower-left vertex
    // gets v = 1 and the upper-right one v = 0.
    EXPECT_EQ(c.vertices[0].uv, Vec2(0.5f, 1)) << "the draw list's uv origin is the top-left";
    EXPECT_EQ(c.vertices[2].uv, Vec2(1, 0));

    // The outer group alone is enough, since zero times the inner alpha is still zero.
    panel.getComponent<engine::CanvasGroup>()->alpha = 0;
    EXPECT_TRUE(draw().commands().empty()) << "nothing to draw when fully transparent";
}

TEST_F(Drawing, FilledImagesShowTheirFillAmount) {
    SceneObject& canvas = makeCanvas();
    auto& image = *imageBox(canvas, "Timer", {100, 100, 200, 200}).getComponent<UiImage>();
    image.type = engine::ImageType::Filled;

    image.fillMethod = engine::FillMethod::Horizontal;
    image.fillAmount = 0.25f;
    auto list = draw();
    ASSERT_EQ(list.commands().size(), 1u);
    float maxX = 0, maxU = 0;
    for (auto& v : list.commands()[0].vertices) {
        maxX = std::max(maxX, v.position.x);
        maxU = std::max(maxU, v.uv.x);
    }
    // A quarter of the 200 px width, starting at x = 100, ends at 150. The uv is cut by the same
    // share, so the picture is cropped and not squeezed.
    EXPECT_FLOAT_EQ(maxX, 150);
    EXPECT_FLOAT_EQ(maxU, 0.25f);

    image.fillMethod = engine::FillMethod::Radial360;
    for (float amount : {0.125f, 0.5f, 0.75f, 1.0f}) {
        image.fillAmount = amount;
        list = draw();
        ASSERT_EQ(list.commands().size(), 1u) << amount;
        // The box covers 40000 square pixels, so 0.125 must cover 5000 and 0.75 must cover 30000.
        // The tolerance of 1 absorbs rounding in the cut edges.
        EXPECT_NEAR(area(list.commands()[0]), 200 * 200 * amount, 1) << amount;
    }
    // Clockwise from the bottom, the first eighth is the lower-left corner's triangle.
    image.fillAmount = 0.125f;
    list = draw();
    bool hasLowerLeft = false;
    // That triangle runs from the centre (200, 200) to the bottom middle (200, 100) and the corner
    // (100, 100). Area alone could not tell which eighth was drawn.
    for (auto& v : list.commands()[0].vertices) hasLowerLeft = hasLowerLeft || glm::length(v.position - Vec2(100, 100)) < 1e-3f;
    EXPECT_TRUE(hasLowerLeft);

    image.fillAmount = 0;
    EXPECT_TRUE(draw().commands().empty());
}

TEST_F(Drawing, PreserveAspectFitsThePictureInside) {
    SceneObject& canvas = makeCanvas();
    SceneObject& o = imageBox(canvas, "Photo", {0, 0, 400, 200});
    auto& image = *o.getComponent<UiImage>();
    image.sprite = quarterCutTexture(8);  // square
    image.preserveAspect = true;
    // The pivot moves to the middle, and (200, 100) is the middle of the 400 x 200 box, so the box
    // keeps its place.
    o.rect()->setPivot({0.5f, 0.5f});
    o.rect()->setAnchoredPosition({200, 100});
    auto list = draw();
    ASSERT_EQ(list.commands().size(), 1u);
    // A square fits at 200 x 200. The 200 px of width left over are split evenly, which puts the
    // picture at x from 100 to 300.
    EXPECT_EQ(list.commands()[0].vertices[0].position, Vec2(100, 0));
    EXPECT_EQ(list.commands()[0].vertices[2].position, Vec2(300, 200));

    image.setNativeSize();
    // The texture was made with size 8, and the rectangle takes over that size.
    EXPECT_EQ(o.rect()->size(), Vec2(8, 8));
}
