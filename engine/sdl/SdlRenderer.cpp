#include "engine/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/sdl/RectangleQuads.h"
#include "engine/sdl/SdlScratchMemory.h"

namespace engine {
namespace {

Uint8 channel(float c) {
    if (!(c > 0.0f)) return 0;  // also NaN
    if (c >= 1.0f) return 255;
    // Rounds to nearest, so 0.5 becomes 127.5 and then 128.
    return static_cast<Uint8>(std::lround(c * 255.0f));
}

SDL_BlendMode toSdl(BlendMode b) {
    switch (b) {
    case BlendMode::Add: return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply: return SDL_BLENDMODE_MUL;
    case BlendMode::Opaque: return SDL_BLENDMODE_NONE;
    case BlendMode::Blend: break;
    }
    return SDL_BLENDMODE_BLEND;
}

SDL_Color toSdl(const Color& c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

bool sameClip(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
    // Two absent clips are equal, but an absent clip never equals a present one, even one covering
    // the whole screen.
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h);
}

// A bottom-left clip rectangle as SDL's top-left one, on whole pixels; nullopt when empty.
std::optional<SDL_Rect> toSdlClip(const Rect& clip, int screenHeight) {
    if (!std::isfinite(clip.x) || !std::isfinite(clip.y) || !std::isfinite(clip.width) || !std::isfinite(clip.height))
        return std::nullopt;
    // Clamped well inside int so the conversions below are defined.
    auto whole = [](float v) { return static_cast<int>(std::lround(std::clamp(v, -1.0e8f, 1.0e8f))); };
    // Edges are rounded rather than sizes, so clips that share an edge still meet without a gap or
    // overlap. On a 720 pixel high screen, x 10, y 20, width 100, height 50 gives bottom 20 and
    // top 70, hence the SDL rectangle 10, 650, 100, 50.
    const int left = whole(clip.x);
    const int right = whole(clip.x + clip.width);
    const int bottom = whole(clip.y);
    const int top = whole(clip.y + clip.height);
    if (right <= left || top <= bottom) return std::nullopt;
    return SDL_Rect{left, screenHeight - top, right - left, top - bottom};
}

// Why the command cannot be drawn, or nullptr.
const char* malformed(const DrawCommand& c) {
    // Indices and positions are checked before anything reaches the batch, since one bad command
    // would otherwise spoil the others batched with it. Colours need no check because channel()
    // maps any float, NaN included, into 0 to 255.
    if (c.indices.size() % 3 != 0) return "index count is not a whole number of triangles";
    const int count = static_cast<int>(c.vertices.size());
    for (int i : c.indices)
        if (i < 0 || i >= count) return "index out of range";
    for (const DrawVertex& v : c.vertices)
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y) || !std::isfinite(v.uv.x) ||
            !std::isfinite(v.uv.y))
            return "position or uv not finite";
    return nullptr;
}

// Whether `a` and `b` are in the same order as `p` and `q` (equal where they are equal).
bool sameOrder(float p, float q, float a, float b) { return (p < q) == (a < b) && (p == q) == (a == b); }

// A picture with no transparent pixel, untinted, within its edges and neither mirrored nor
// turned, blended over anything gives its own pixels, alpha and all. Told so, SDL's software
// renderer copies it straight: a scaled one without the scratch picture and blending pass of its
// smooth scaling. (A mirrored one is left blended: SDL's straight copy of a flipped picture
// takes a slower way.)
bool copiesStraight(const DrawCommand& c, const SDL_Vertex corners[4]) {
    if (!c.texture) return false;
    for (int i = 0; i < 4; ++i) {
        const SDL_Color& k = corners[i].color;
        if (k.r != 255 || k.g != 255 || k.b != 255 || k.a != 255) return false;
        const SDL_FPoint uv = corners[i].tex_coord;
        if (uv.x < 0 || uv.x > 1 || uv.y < 0 || uv.y > 1) return false;
        for (int j = 0; j < i; ++j)
            if (!sameOrder(corners[i].position.x, corners[j].position.x, uv.x, corners[j].tex_coord.x) ||
                !sameOrder(corners[i].position.y, corners[j].position.y, uv.y, corners[j].tex_coord.y))
                return false;
    }
    return c.texture->knownOpaque();
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer), textures_(renderer) {}

bool SdlRenderer::prefetch(const DrawList& list) {
    bool decoding = false;
    // The loop does not stop at the first picture still decoding, so the rest get started too.
    for (const DrawCommand& command : list.commands())
        if (command.texture && textures_.prefetch(*command.texture)) decoding = true;
    return decoding;
}

void SdlRenderer::draw(const DrawList& list) {
    stats_ = {};
    // The frame number is what limits logging: a problem is logged when lastLoggedFrameProblem_
    // differs from it. The start value of -1 lets the first frame log.
    ++frames_;
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);

    const Color clear = list.clearColor();
    // Puts the real clip and appliedClip_ in step, whatever clip was left on the renderer before
    // this frame.
    SDL_RenderSetClipRect(renderer_, nullptr);
    appliedClip_.reset();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // The clear colour's own alpha is ignored; the background is cleared opaque.
    SDL_SetRenderDrawColor(renderer_, channel(clear.r), channel(clear.g), channel(clear.b), 255);
    SDL_RenderClear(renderer_);
    // Untextured geometry blends with the draw blend mode.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    // The frame's new pictures decode side by side while the first ones upload.
    prefetch(list);
    for (const DrawCommand& command : list.commands()) {
        // A command counts as drawn once it has joined a batch, before SDL has seen it.
        if (appendCommand(command, h))
            ++stats_.commands;
        else
            ++stats_.skipped;
    }
    // The last batch has no following command to push it out.
    flush();
    if (appliedClip_) SDL_RenderSetClipRect(renderer_, nullptr);
    appliedClip_.reset();
}

bool SdlRenderer::appendCommand(const DrawCommand& command, int screenHeight) {
    if (command.indices.empty() || command.vertices.empty()) return false;
    if (const char* why = malformed(command)) {
        // One line per frame at most, so a faulty contributor cannot flood the log.
        if (lastLoggedFrameProblem_ != frames_) {
            lastLoggedFrameProblem_ = frames_;
            Log::warning(concat("renderer: draw command skipped: ", why));
        }
        return false;
    }
    std::optional<SDL_Rect> clip;
    if (command.clip) {
        clip = toSdlClip(*command.clip, screenHeight);
        if (!clip) return false;  // an empty clip shows nothing
    }
    SDL_Texture* texture = nullptr;
    if (command.texture) {
        texture = textures_.prepare(*command.texture);
        if (!texture) return false;
    }

    const float flipY = static_cast<float>(screenHeight);
    // Far beyond any screen, and keeps SDL's own float-to-int conversions defined.
    auto bounded = [](float p) { return std::clamp(p, -1.0e6f, 1.0e6f); };
    auto toSdlVertex = [&](const DrawVertex& v) {
        return SDL_Vertex{{bounded(v.position.x), flipY - bounded(v.position.y)}, toSdl(v.color), {v.uv.x, v.uv.y}};
    };

    // A rectangle SDL can blit: its corners in SDL's order, and whether it may be copied straight.
    SDL_Vertex corners[4];
    int split[6];
    const bool rectangle = command.vertices.size() == 4 && command.indices.size() == 6 &&
                           (std::transform(command.vertices.begin(), command.vertices.end(), corners, toSdlVertex),
                            splitRectangleForSdl(corners, command.indices.data(), split));
    BlendMode blend = command.blend;
    // A picture known to be opaque (no pixel looked at for it here, as a camera frame) drawn
    // opaque needs no blending, whatever its shape: the software renderer copies its rows.
    if (blend == BlendMode::Blend && command.texture && command.texture->opaqueAlreadyKnown() &&
        std::all_of(command.vertices.begin(), command.vertices.end(), [](const DrawVertex& v) { return v.color.a >= 1.0f; }))
        blend = BlendMode::Opaque;
    if (rectangle && blend == BlendMode::Blend && copiesStraight(command, corners)) blend = BlendMode::Opaque;

    const bool joins = !batch_.indices.empty() && batch_.texture == texture && sameClip(batch_.clip, clip) &&
                       batch_.blend == blend;
    if (!joins) {
        flush();
        batch_.texture = texture;
        batch_.clip = clip;
        batch_.blend = blend;
    }
    const int base = static_cast<int>(batch_.vertices.size());
    if (rectangle) {
        batch_.vertices.insert(batch_.vertices.end(), corners, corners + 4);
        for (int i : split) batch_.indices.push_back(base + i);
        return true;
    }
    for (const DrawVertex& v : command.vertices) batch_.vertices.push_back(toSdlVertex(v));
    for (int i : command.indices) batch_.indices.push_back(base + i);
    return true;
}

void SdlRenderer::flush() {
    if (batch_.indices.empty()) return;
    if (!sameClip(appliedClip_, batch_.clip)) {
        SDL_RenderSetClipRect(renderer_, batch_.clip ? &*batch_.clip : nullptr);
        appliedClip_ = batch_.clip;
    }
    // A texture keeps its blend mode between frames, so each batch says its own; untextured
    // geometry goes back to plain blending after a batch of another kind.
    const SDL_BlendMode mode = toSdl(batch_.blend);
    if (batch_.texture) SDL_SetTextureBlendMode(batch_.texture, mode);
    else if (batch_.blend != BlendMode::Blend) SDL_SetRenderDrawBlendMode(renderer_, mode);
    // SDL's scratch pictures for these draws are kept for the next frame's; pictures replaced at
    // upload, which happens outside, go back at once.
    ScratchBlocks::Drawing drawing;
    if (SDL_RenderGeometry(renderer_, batch_.texture, batch_.vertices.data(), static_cast<int>(batch_.vertices.size()),
                           batch_.indices.data(), static_cast<int>(batch_.indices.size())) != 0) {
        if (lastLoggedFrameProblem_ != frames_) {
            lastLoggedFrameProblem_ = frames_;
            Log::warning(concat("renderer: SDL_RenderGeometry failed: ", SDL_GetError()));
        }
    }
    if (batch_.texture) {
        if (batch_.blend != BlendMode::Blend) SDL_SetTextureBlendMode(batch_.texture, SDL_BLENDMODE_BLEND);
    } else if (batch_.blend != BlendMode::Blend) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    ++stats_.geometryCalls;
    batch_.vertices.clear();
    batch_.indices.clear();
}

} // namespace engine
