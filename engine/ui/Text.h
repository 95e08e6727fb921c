#pragma once
// A text label. The picture of the text comes from TextRasterizer::current() and is kept until
// the text, size, style or wrapping width changes; it is placed in the rectangle by the
// alignment and tinted by the colour. With no rasterizer set nothing is drawn.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/media/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextRasterizer.h"

namespace engine {

class Text : public Graphic {
public:
    std::string text;  // UTF-8
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool wrap = true;  // break lines at the rectangle's width
    // Run-time, set by an input field: a text caret drawn after the end of the text (or where an
    // empty text would start), in the text's colour.
    bool caretShown = false;

    void setText(const std::string& value) { text = value; }
    // The size the text would take, in canvas units (zero without a rasterizer).
    Vec2 preferredSize(float canvasScale = 1) const;

    void populate(DrawList& list, const UiDrawState& state) override;

    // The picture last drawn (for tests and the driver); nullptr if none.
    const std::shared_ptr<Texture>& renderedTexture() const { return cached_; }
    // Where the caret was last drawn, in the object's own space (empty if it was not).
    const std::optional<Rect>& caretRect() const { return caretRect_; }

private:
    TextRequest request(float canvasScale) const;

    struct CacheKey {
        std::string text;
        int pixelSize = 0;
        bool bold = false;
        int wrapWidth = 0;
        TextAlign align = TextAlign::Left;
        std::uint64_t rasterizer = 0;
        bool operator==(const CacheKey&) const = default;
    };
    CacheKey cachedKey_;
    std::shared_ptr<Texture> cached_;
    std::optional<Rect> caretRect_;

    void addCaret(DrawList& list, const UiDrawState& state, const Rect& rect, const std::optional<Rect>& textQuad,
                  int pixelSize);
};

} // namespace engine
