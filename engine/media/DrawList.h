#pragma once
// What one frame draws, in order (later commands on top). Built from the scene by the UI and
// world renderers, consumed by the front end (SDL_RenderGeometry) or inspected by tests.
// Coordinates are screen pixels with the origin at the bottom-left.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/media/Texture.h"

namespace engine {

struct DrawVertex {
    Vec2 position;
    Color color{1, 1, 1, 1};
    Vec2 uv{0, 0};  // (0,0) is the top-left of the texture, as in the PNG

    friend bool operator==(const DrawVertex&, const DrawVertex&) = default;
};

// How a command's pixels meet what is drawn under them.
enum class BlendMode {
    Blend,     // alpha blending (the default)
    Add,       // adds its colour, weighted by its alpha
    Multiply,  // darkens by its colour where it is opaque; white and transparent change nothing
    Opaque,    // replaces what is under it, alpha and all
};

struct DrawCommand {
    std::shared_ptr<const Texture> texture;  // none: plain coloured triangles
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;                // triangles
    std::optional<Rect> clip;                // scissor in screen pixels
    BlendMode blend = BlendMode::Blend;

    // The same texture object (its pixels may still have changed: compare its version too).
    friend bool operator==(const DrawCommand&, const DrawCommand&) = default;
};

class DrawList {
public:
    void clear() {
        commands_.clear();
        clear_ = colors::black;
    }
    void setClearColor(Color c) { clear_ = c; }
    Color clearColor() const { return clear_; }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    std::vector<DrawCommand>& commands() { return commands_; }
    void add(DrawCommand command) { commands_.push_back(std::move(command)); }

    // A textured (or plain) quad. corners: lower-left, upper-left, upper-right, lower-right.
    // uvMin/uvMax select the part of the texture (top-left origin).
    void addQuad(std::shared_ptr<const Texture> texture, const Vec2 corners[4], Color color,
                 Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1}, std::optional<Rect> clip = std::nullopt) {
        DrawCommand c;
        c.texture = std::move(texture);
        c.clip = clip;
        c.vertices = {{corners[0], color, {uvMin.x, uvMax.y}},
                      {corners[1], color, {uvMin.x, uvMin.y}},
                      {corners[2], color, {uvMax.x, uvMin.y}},
                      {corners[3], color, {uvMax.x, uvMax.y}}};
        c.indices = {0, 1, 2, 0, 2, 3};
        commands_.push_back(std::move(c));
    }

private:
    std::vector<DrawCommand> commands_;
    Color clear_ = colors::black;
};

} // namespace engine
