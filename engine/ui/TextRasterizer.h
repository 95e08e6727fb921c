#pragma once
// Turns UTF-8 text into a picture. The front end provides the implementation (SDL2_ttf with
// DejaVu Sans); the Text component lays the picture out in its rectangle and tints it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/media/Texture.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

struct TextRequest {
    std::string text;           // UTF-8
    int pixelSize = 24;
    bool bold = false;
    int wrapWidth = 0;          // 0: no wrapping (lines still break at '\n')
    TextAlign align = TextAlign::Left;
};

class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    // White text on transparent; nullptr for empty text.
    virtual std::shared_ptr<Texture> render(const TextRequest& request) = 0;
    // Size in pixels the rendered text would take.
    virtual Vec2 measure(const TextRequest& request) = 0;

    // The app's rasterizer; nullptr until the front end sets one (text then draws nothing).
    static TextRasterizer* current();
    static void setCurrent(std::shared_ptr<TextRasterizer> rasterizer);
    // Changes with every setCurrent(), so cached pictures of text know when to render again.
    static std::uint64_t generation();
};

} // namespace engine
