#pragma once
// Draws a frame's DrawList with an SDL renderer (hardware, or software onto a surface; the
// result is the same). Draw lists are in screen pixels with the origin at the bottom-left;
// SDL's is at the top-left, so y is flipped here, for positions and for clip rectangles.
//
// Consecutive commands with the same texture, clip and blend mode go to SDL in one SDL_RenderGeometry
// call. A blended rectangle of a picture without transparent pixels, untinted and unmirrored, goes
// as an opaque one: the same pixels, and SDL's software renderer copies it without blending. A
// command that is malformed (indices out of range, not whole triangles, positions that are not
// finite) is skipped with a log line; the rest of the frame still draws.
#include <SDL_render.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/media/DrawList.h"
#include "engine/sdl/TextureUploader.h"

namespace engine {

struct RenderStats {
    int commands = 0;       // commands drawn
    int skipped = 0;        // commands left out (malformed, clipped away, texture not drawable)
    int geometryCalls = 0;  // SDL_RenderGeometry calls made
};

class SdlRenderer {
public:
    // The SDL renderer stays owned by the caller; call rendererClosing() before destroying it
    // if this object outlives it.
    explicit SdlRenderer(SDL_Renderer* renderer);

    // Clears to the list's clear colour and draws every command, in order. Nothing is presented.
    void draw(const DrawList& list);
    // Starts decoding the pictures of `list` that are not uploaded yet, side by side on the
    // workers; true while a large one of them is still decoding.
    bool prefetch(const DrawList& list);

    SDL_Renderer* sdl() const { return renderer_; }
    const RenderStats& lastStats() const { return stats_; }
    TextureUploader& textures() { return textures_; }
    void rendererClosing() { textures_.rendererClosing(); }

private:
    struct Batch {
        SDL_Texture* texture = nullptr;
        std::optional<SDL_Rect> clip;
        BlendMode blend = BlendMode::Blend;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };

    bool appendCommand(const DrawCommand& command, int screenHeight);
    void flush();

    SDL_Renderer* renderer_;
    TextureUploader textures_;
    Batch batch_;
    std::optional<SDL_Rect> appliedClip_;
    RenderStats stats_;
    int lastLoggedFrameProblem_ = -1;
    int frames_ = 0;
};

} // namespace engine
