/*
 * Renders short strings through a TtfTextRasterizer and checks the pictures against the sizes its
 * measure call reports, then looks at the pixels themselves. The fixture creates a new rasterizer
 * for each test, and inkOf reduces a picture to its inked columns, row count and summed alpha for
 * the layout and alignment checks. Widths are mostly held to ranges rather than exact numbers,
 * while picture and measured sizes must agree exactly.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/sdl/TtfTextRasterizer.h"

namespace engine {
namespace {

// Columns and rows of the picture that have any ink.
struct Ink {
    // The columns are inclusive and stay -1 when nothing is drawn; rows leaves out the empty rows
    // between lines.
    int left = -1, right = -1, rows = 0;
    long coverage = 0;
    bool onlyWhite = true;
};

// Transparent pixels are skipped before the colour test, so whatever colour they carry cannot
// clear onlyWhite.
Ink inkOf(const Image& image) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        bool rowHasInk = false;
        for (int x = 0; x < image.width(); ++x) {
            const Rgba8 p = image.pixel(x, y);
            if (p.a == 0) continue;
            rowHasInk = true;
            ink.coverage += p.a;
            if (p.r != 255 || p.g != 255 || p.b != 255) ink.onlyWhite = false;
            // left starts at -1, which a plain minimum would keep for good, hence the sign test;
            // for right, -1 loses to any real column.
            if (ink.left < 0 || x < ink.left) ink.left = x;
            ink.right = std::max(ink.right, x);
        }
        if (rowHasInk) ++ink.rows;
    }
    return ink;
}

class SdlText : public ::testing::Test {
protected:
    void SetUp() override {
        rasterizer = TtfTextRasterizer::create();
        // A fatal failure here makes gtest skip the test body, so the tests use the pointer
        // without checking it.
        ASSERT_TRUE(rasterizer);
    }
    std::shared_ptr<TtfTextRasterizer> rasterizer;
};

TEST_F(SdlText, PortugueseTextRendersWhiteOnTransparentAtItsMeasuredSize) {
    TextRequest request{"Configurações", 24};
    auto texture = rasterizer->render(request);
    ASSERT_TRUE(texture);
    const Vec2 size = rasterizer->measure(request);
    EXPECT_EQ(size, Vec2(texture->width(), texture->height()));
    // Thirteen letters of a 24 px face: wider than tall, one line high.
    EXPECT_GT(size.x, 24 * 13 * 0.4f);
    // With the line above this allows 124.8 to 249.6 px for the thirteen letters.
    EXPECT_LT(size.x, 24 * 13 * 0.8f);
    EXPECT_GE(size.y, 24);
    EXPECT_LT(size.y, 24 * 1.5f);

    const Ink ink = inkOf(texture->image());
    EXPECT_TRUE(ink.onlyWhite);
    EXPECT_GT(ink.coverage, 0);
    EXPECT_EQ(texture->image().pixel(0, 0).a, 0);  // the corner is background

    // Read as UTF-8, each accented letter is one glyph as wide as its plain letter; read byte by
    // byte it would be two glyphs and the line clearly wider.
    const float plain = rasterizer->measure({"Configuracoes", 24}).x;
    EXPECT_NEAR(size.x, plain, 2.0f);
}

TEST_F(SdlText, BoldAndSizesChangeTheMeasure) {
    const Vec2 small = rasterizer->measure({"Lição", 16});
    const Vec2 large = rasterizer->measure({"Lição", 32});
    const Vec2 bold = rasterizer->measure({"Lição", 32, true});
    EXPECT_NEAR(large.x / small.x, 2.0f, 0.25f);
    EXPECT_GT(bold.x, large.x);
    // An empty string still has a line's height but no width, and rendering it gives null rather
    // than an empty texture.
    EXPECT_EQ(rasterizer->measure({"", 32}), Vec2(0, large.y));
    EXPECT_EQ(rasterizer->render({"", 32}), nullptr);
}

TEST_F(SdlText, WrappingAndNewlinesMakeMoreLines) {
    const std::string text = "Configurações do professor e da turma";
    const Vec2 oneLine = rasterizer->measure({text, 20});
    const int lineHeight = rasterizer->lineHeight(20);
    EXPECT_EQ(oneLine.y, float(lineHeight));

    TextRequest wrapped{text, 20, false, 150};
    const Vec2 size = rasterizer->measure(wrapped);
    auto texture = rasterizer->render(wrapped);
    ASSERT_TRUE(texture);
    EXPECT_EQ(size, Vec2(texture->width(), texture->height()));
    EXPECT_LE(size.x, 150);
    EXPECT_GE(size.y, 3.0f * float(lineHeight));
    // Text left on one line could ink at most lineHeight rows, so 1.5 times that proves the words
    // really moved down.
    EXPECT_GE(inkOf(texture->image()).rows, 3 * lineHeight / 2);

    // Line endings of every kind break lines and draw no box.
    for (const char* lines : {"Sim\nNão", "Sim\r\nNão", "Sim\rNão"}) {
        auto two = rasterizer->render({lines, 20});
        ASSERT_TRUE(two) << lines;
        // The \r\n pair must count as one break; counted as two it would give three lines.
        EXPECT_EQ(two->height(), 2 * lineHeight) << lines;
        EXPECT_EQ(rasterizer->measure({lines, 20}), Vec2(two->width(), two->height())) << lines;
    }
}

TEST_F(SdlText, WrappedLinesFollowTheAlignment) {
    TextRequest request{"Um\nDois longos três", 20, false, 300};
    auto left = rasterizer->render(request);
    request.align = TextAlign::Right;
    auto right = rasterizer->render(request);
    request.align = TextAlign::Center;
    auto centre = rasterizer->render(request);
    ASSERT_TRUE(left && right && centre);
    // The short first line: at the left edge, at the right edge, in the middle.
    auto firstLine = [&](const Texture& t) {
        Image line(t.width(), rasterizer->lineHeight(20));
        // Only the top line is copied, so the longer second line cannot widen the ink range.
        line.copyRegion(t.image(), 0, 0, t.width(), line.height(), 0, 0);
        return inkOf(line);
    };
    const int width = left->width();
    EXPECT_LT(firstLine(*left).left, 4);
    EXPECT_GT(firstLine(*right).right, width - 4);
    const Ink mid = firstLine(*centre);
    EXPECT_NEAR((mid.left + mid.right) / 2.0, width / 2.0, 4.0);
}

TEST_F(SdlText, OutOfRangeSizesAndMissingFontsAreCorrectedWithALogLine) {
    Log::setSink(nullptr);
    Log::clear();
    EXPECT_TRUE(rasterizer->render({"a", 0}));
    EXPECT_TRUE(Log::contains("text: pixel size 0 is outside"));
    auto fallback = TtfTextRasterizer::create({"/no/such/font.ttf", "/no/such/bold.ttf"});
    // Restored before the fatal check below, which would otherwise return with the sink still
    // silenced.
    Log::restoreDefaultSink();
    ASSERT_TRUE(fallback);
    EXPECT_TRUE(Log::contains("text: regular font '/no/such/font.ttf' not found"));
    EXPECT_EQ(fallback->measure({"Configurações", 24}), rasterizer->measure({"Configurações", 24}));
}

} // namespace
} // namespace engine
