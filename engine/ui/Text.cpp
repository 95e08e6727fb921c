/*
 * Text is rasterized at its final screen size and drawn as one textured quad, so measurements pass
 * between canvas units and pixels through the canvas scale. request() gathers everything the
 * picture depends on, for both preferredSize() and populate(). populate() fetches a picture only
 * when that request or the rasterizer has changed, places it by the alignment, and adds the caret
 * last, since its position depends on the picture's quad.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/TextPictures.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

static const Registration<Text> registration("Text", [](TypeBuilder<Text>& t) {
    t.base<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("bold", &Text::bold)
        .field("wrap", &Text::wrap);
    t.op("SetText", &Text::setText);
});

namespace {

// Pictures of text are asked for in whole pixels, within sane bounds.
int pixels(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 8192.0f))); }

TextAlign lineAlign(TextAnchor a) {
    static constexpr TextAlign kAlign[3] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
    // Anchors run three to a row, so the remainder is the column: MiddleRight is 5, and 5 % 3 = 2
    // gives Right.
    return kAlign[anchorIndex(a) % 3];
}

} // namespace

TextRequest Text::request(float canvasScale) const {
    TextRequest r;
    r.text = text;
    // A font size of 14 at a canvas scale of 2 asks for 28 pixels.
    r.pixelSize = pixels(static_cast<float>(fontSize) * canvasScale);
    r.bold = bold;
    r.align = lineAlign(alignment);
    const RectTransform* rect = object().rect();
    r.wrapWidth = wrap && rect ? pixels(rect->size().x * canvasScale) : 0;
    return r;
}

Vec2 Text::preferredSize(float canvasScale) const {
    TextRasterizer* rasterizer = TextRasterizer::current();
    if (!rasterizer || text.empty() || canvasScale <= 0) return {0, 0};
    TextRequest r = request(canvasScale);
    if (r.pixelSize <= 0) return {0, 0};
    return rasterizer->measure(r) / canvasScale;
}

void Text::populate(DrawList& list, const UiDrawState& state) {
    // Cleared before the early returns, so caretRect() never reports a caret from an earlier draw.
    caretRect_.reset();
    TextRasterizer* rasterizer = TextRasterizer::current();
    const auto rect = localRect();
    if (!rasterizer || !rect || state.canvasScale <= 0) return;
    const TextRequest r = request(state.canvasScale);
    if (r.pixelSize <= 0) return;
    if (text.empty()) {
        if (caretShown) addCaret(list, state, *rect, std::nullopt, r.pixelSize);
        return;
    }

    const CacheKey key{r.text, r.pixelSize, r.bold, r.wrapWidth, r.align, TextRasterizer::generation()};
    // While the key matches, the shared map is not searched. The key is stored even when the
    // picture is null, so a failed rendering is not repeated until something in the key changes.
    if (!(key == cachedKey_)) {
        cached_ = TextPictures::get(*rasterizer, r);
        cachedKey_ = key;
    }
    if (!cached_ || cached_->width() == 0 || cached_->height() == 0) return;

    // The picture is in screen pixels; in canvas units it is that divided by the canvas scale.
    const Vec2 size = Vec2(static_cast<float>(cached_->width()), static_cast<float>(cached_->height())) / state.canvasScale;
    // The vertical fraction counts from the top while y grows upwards, hence 1 - fraction. A
    // picture 20 high in a rectangle 100 high starts 80 above its bottom for an upper anchor, and
    // 0 for a lower one.
    const float fx = horizontalFraction(alignment), fy = 1 - verticalFractionFromTop(alignment);
    const Vec2 lowerLeft(rect->x + (rect->width - size.x) * fx, rect->y + (rect->height - size.y) * fy);
    const Rect quad{lowerLeft.x, lowerLeft.y, size.x, size.y};

    // Whole screen pixels keep the glyphs sharp.
    Mat4 m = object().localToWorld();
    const Vec2 corner = localToScreen(m, quad.min());
    const Vec2 snap = Vec2(std::round(corner.x), std::round(corner.y)) - corner;
    // Multiplying from the left applies the shift after the object's own transform, in screen
    // pixels: a corner at x = 10.4 moves by -0.4.
    m = glm::translate(Mat4(1), Vec3(snap, 0)) * m;

    const Vec2 local[4] = {pointIn(quad, {0, 0}), pointIn(quad, {0, 1}), pointIn(quad, {1, 1}), pointIn(quad, {1, 0})};
    const Vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    addFan(list, cached_, m, local, uvs, drawColor(state), state.clip);
    if (caretShown) addCaret(list, state, *rect, quad, r.pixelSize);
}

// A bar one line high just right of the text's last character; text of several lines puts it
// after the picture's right edge on the last line.
void Text::addCaret(DrawList& list, const UiDrawState& state, const Rect& rect, const std::optional<Rect>& textQuad,
                    int pixelSize) {
    // Sizes are worked out in pixels, then divided into canvas units: at 20 pixels and a scale of
    // 2, the line is 24 / 2 = 12 and the width max(2, 1.6) / 2 = 1.
    const float line = static_cast<float>(pixelSize) * 1.2f / state.canvasScale;
    const float width = std::max(2.0f, static_cast<float>(pixelSize) * 0.08f) / state.canvasScale;
    const float gap = width;
    Rect caret{0, 0, width, line};
    if (textQuad) {
        caret.x = textQuad->x + textQuad->width + gap;
        // Text taller than a line adds 0, leaving the caret at the picture's bottom; a picture 10
        // high with a line of 12 lowers it by 1.
        caret.y = textQuad->y + (std::min(textQuad->height, line) - line) * 0.5f;  // centred on the last line
    } else {
        const float fx = horizontalFraction(alignment), fy = 1 - verticalFractionFromTop(alignment);
        caret.x = rect.x + (rect.width - width) * fx;
        caret.y = rect.y + (rect.height - line) * fy;
    }
    caretRect_ = caret;
    const Vec2 local[4] = {pointIn(caret, {0, 0}), pointIn(caret, {0, 1}), pointIn(caret, {1, 1}), pointIn(caret, {1, 0})};
    const Vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    addFan(list, nullptr, object().localToWorld(), local, uvs, drawColor(state), state.clip);
}

} // namespace engine
