/*
 * Checks when text is turned into a picture, where the picture is drawn and where the caret
 * stands. A fake rasterizer takes the place of a real one: it records each request and returns a
 * blank image whose size follows from the text's byte count. Tests change a label, draw the UI and
 * compare the number of requests, which shows whether a picture was made again or reused. The
 * current rasterizer is static state, so a test that needs one sets it before it draws.
 */
#include "tests/engine/ui/UiTestWorld.h"

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"

using namespace uitest;
using engine::Text;

namespace {

// Ten pixels per byte, one line as tall as the pixel size; counts what it was asked.
class FakeRasterizer : public engine::TextRasterizer {
public:
    // Filled by render alone. Measuring leaves no trace, so the size of this list is the number of
    // pictures made.
    std::vector<engine::TextRequest> requests;
    std::shared_ptr<engine::Texture> render(const engine::TextRequest& r) override {
        requests.push_back(r);
        const Vec2 size = measure(r);
        engine::Image image(static_cast<int>(size.x), static_cast<int>(size.y), {255, 255, 255, 255});
        return engine::Texture::fromImage(std::move(image), "text");
    }
    // Ignores the wrap width and the style. "Oi" at 20 pixels is 20 x 20, and at 40 pixels it is
    // 20 x 40.
    Vec2 measure(const engine::TextRequest& r) override {
        return {10.0f * static_cast<float>(r.text.size()), static_cast<float>(r.pixelSize)};
    }
};

class Labels : public UiTest {
protected:
    // Each call makes a canvas of its own, so two labels from here never share a parent.
    Text& label(const std::string& content) {
        SceneObject& canvas = makeCanvas();
        Text& t = box(canvas, "Label", {100, 100, 300, 100}).addComponent<Text>();
        t.text = content;
        t.fontSize = 20;
        return t;
    }
    engine::DrawList draw() {
        engine::DrawList list;
        engine::drawUi(world, list, kScreen);
        return list;
    }
};

} // namespace

TEST_F(Labels, WithoutARasterizerTextDrawsNothing) {
    engine::Log::clear();
    // Relies on no rasterizer being current. The label is then skipped without an error in the
    // log.
    label("Lesson ");
    frames(2);
    EXPECT_TRUE(draw().commands().empty());
    EXPECT_FALSE(engine::Log::contains("error"));
}

TEST_F(Labels, ThePictureIsMadeOnceAndPlacedByTheAlignment) {
    auto fake = std::make_shared<FakeRasterizer>();
    engine::TextRasterizer::setCurrent(fake);
    Text& t = label("Oi");
    t.alignment = engine::TextAnchor::MiddleCenter;
    t.color = {0, 0, 1, 1};

    auto list = draw();
    draw();
    ASSERT_EQ(fake->requests.size(), 1u) << "drawn twice, made once";
    EXPECT_EQ(fake->requests[0].pixelSize, 20);
    EXPECT_EQ(fake->requests[0].wrapWidth, 300);
    EXPECT_EQ(fake->requests[0].align, engine::TextAlign::Center);
    ASSERT_EQ(list.commands().size(), 1u);
    const auto& c = list.commands()[0];
    // The box's centre is (250, 150), less half the picture: (240, 140).
    EXPECT_EQ(c.vertices[0].position, Vec2(240, 140));  // a 20 x 20 picture centred in (100,100)-(400,200)
    EXPECT_EQ(c.vertices[0].color, engine::Color(0, 0, 1, 1));

    t.alignment = engine::TextAnchor::UpperRight;
    list = draw();
    // The picture's upper-right corner meets the box's at (400, 200), so its lower-left one is at
    // (400 - 20, 200 - 20).
    EXPECT_EQ(list.commands()[0].vertices[0].position, Vec2(380, 180));
    EXPECT_EQ(fake->requests.size(), 2u) << "the line alignment changed";

    // New text, bold and a new box width each cost one request, which takes the count from two to
    // five. A draw follows each change, since pictures are made while drawing.
    t.text = "Olá";
    draw();
    t.bold = true;
    draw();
    t.object().rect()->setSizeDelta({200, 100});
    draw();
    EXPECT_EQ(fake->requests.size(), 5u);
    EXPECT_EQ(fake->requests.back().wrapWidth, 200);
}

TEST_F(Labels, TextIsRenderedAtTheCanvasScale) {
    auto fake = std::make_shared<FakeRasterizer>();
    engine::TextRasterizer::setCurrent(fake);
    Text& t = label("Oi");
    auto& scaler = t.object().parent()->addComponent<engine::CanvasScaler>();
    scaler.scaleFactor = 2;
    auto list = draw();
    ASSERT_EQ(fake->requests.size(), 1u);
    // Size and wrap width are both doubled before the request: 20 to 40 and 300 to 600.
    EXPECT_EQ(fake->requests[0].pixelSize, 40);
    EXPECT_EQ(fake->requests[0].wrapWidth, 600);
    // The 20 x 40 picture lands in screen pixels as it is, at the top-left of the doubled box.
    const auto& v = list.commands()[0].vertices;
    // The doubled box runs from (200, 200) to (800, 400). The picture hangs from its top edge, so
    // its lower left is at y = 400 - 40 = 360 and its opposite corner at (220, 400).
    EXPECT_EQ(v[0].position, Vec2(200, 360));
    EXPECT_EQ(v[2].position, Vec2(220, 400));
}

TEST_F(Labels, TheCaretIsABarOneLineHighAfterTheTextOrWhereEmptyTextStarts) {
    engine::TextRasterizer::setCurrent(std::make_shared<FakeRasterizer>());
    Text& t = label("abc");
    t.alignment = engine::TextAnchor::MiddleLeft;
    frames(1);
    // The number of commands without a caret, so that the caret must account for exactly one more.
    const std::size_t semCaret = draw().commands().size();
    EXPECT_FALSE(t.caretRect());
    t.caretShown = true;
    const auto list = draw();
    ASSERT_EQ(list.commands().size(), semCaret + 1);
    EXPECT_EQ(list.commands().back().texture, nullptr) << "a plain bar";
    ASSERT_TRUE(t.caretRect());
    const engine::Rect c = *t.caretRect();
    const engine::Rect texto = t.object().rect()->localRect();
    // Three bytes of 10 pixels, then a gap of 2. The caret's rectangle is in the label's own
    // coordinates, like the local rectangle it is compared with.
    EXPECT_NEAR(c.x, texto.x + 30 + 2, 0.01) << "just right of the three characters";
    EXPECT_NEAR(c.height, 24, 0.01);
    EXPECT_NEAR(c.y + c.height / 2, texto.y + texto.height / 2, 0.01);

    t.text = "";
    draw();
    ASSERT_TRUE(t.caretRect());
    // Without text there is no gap: the caret stands right at the left edge.
    EXPECT_NEAR(t.caretRect()->x, texto.x, 0.01);
    t.caretShown = false;
    EXPECT_TRUE(draw().commands().empty());
}

TEST_F(Labels, LabelsShowingTheSameTextInTheSameStyleShareOnePicture) {
    auto fake = std::make_shared<FakeRasterizer>();
    engine::TextRasterizer::setCurrent(fake);
    Text& first = label("Lesson 1");
    Text& second = label("Lesson 1");
    Text& larger = label("Lesson 1");
    larger.fontSize = 30;
    draw();
    // Three labels but two styles: the first two share one picture and the size of 30 needs
    // another.
    EXPECT_EQ(fake->requests.size(), 2u) << "one picture per distinct text and style";
    EXPECT_EQ(first.renderedTexture(), second.renderedTexture());
    EXPECT_NE(first.renderedTexture(), larger.renderedTexture());

    // One label moves on to other text: the other keeps the picture, and nothing is made again.
    second.text = "Lesson 2";
    draw();
    EXPECT_EQ(fake->requests.size(), 3u);
    // The first label still shows this text, so its picture is found again and the count stays at
    // three.
    second.text = "Lesson 1";
    draw();
    EXPECT_EQ(fake->requests.size(), 3u);
    EXPECT_EQ(first.renderedTexture(), second.renderedTexture());

    // A new rasterizer renders anew.
    auto other = std::make_shared<FakeRasterizer>();
    engine::TextRasterizer::setCurrent(other);
    draw();
    // Pictures from the old rasterizer are not reused. The three labels again need two.
    EXPECT_EQ(other->requests.size(), 2u);
}
