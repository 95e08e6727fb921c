/*
 * Draws one small picture through SdlRenderer, then again with plain SDL geometry and blending,
 * and requires the two results to match pixel for pixel. Both passes use one software renderer on
 * one surface, so each is read back with pixelsOf() before the next one clears it. The cases vary
 * opacity, mirroring, tint, fading and clipping.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <string>
#include <vector>

#include "engine/media/DrawList.h"
#include "engine/media/Texture.h"
#include "engine/sdl/SdlRenderer.h"

namespace engine {
namespace {

constexpr int kW = 96;
// Also turns heights measured from the bottom into SDL's, measured from the top: y becomes kH - y.
constexpr int kH = 64;

// Opaque pictures, untinted and unmirrored, are copied straight instead of blended; whatever way
// a picture goes, the pixels must be those of SDL blending the same rectangle.
struct Case {
    std::string name;
    bool transparentPixel = false;
    bool mirrored = false;
    Color colour{1, 1, 1, 1};
    bool clipped = false;
};

std::vector<Uint32> pixelsOf(SDL_Renderer* r) {
    // One 32-bit value per pixel, so a row is kW * 4 = 384 bytes.
    std::vector<Uint32> out(std::size_t(kW) * kH);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), kW * 4);
    return out;
}

TEST(SdlStraightCopy, OpaquePicturesLookAsBlendedOnesWhicheverWayTheyAreDrawn) {
    const Case cases[] = {
        {"opaque, scaled up smoothly"},
        {"a transparent pixel", true},
        {"mirrored", false, true},
        {"tinted", false, false, {0.5f, 0.8f, 1, 1}},
        {"faded", false, false, {1, 1, 1, 0.6f}},
        {"clipped", false, false, {1, 1, 1, 1}, true},
    };
    // The renderer draws onto a surface as the app's offscreen display does.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image picture(5, 3);
        // Red grows with x, green with y, and blue falls with x, so a mirrored or shifted copy
        // gives different pixels.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                picture.setPixel(x, y, {Uint8(40 * x), Uint8(80 * y), Uint8(200 - 30 * x), 255});
        // A single pixel with zero alpha is enough for knownOpaque() to be false.
        if (c.transparentPixel) picture.setPixel(2, 1, {10, 20, 30, 0});
        auto texture = Texture::fromImage(picture, "picture");
        ASSERT_EQ(texture->knownOpaque(), !c.transparentPixel);

        // Lower-left, upper-left, upper-right, lower-right, in screen pixels from the bottom.
        const Vec2 corners[4] = {{7, 9}, {7, 50}, {80, 50}, {80, 9}};
        DrawList list;
        list.setClearColor({0.2f, 0.4f, 0.6f, 1});
        std::optional<Rect> clip;
        if (c.clipped) clip = Rect{20, 15, 41, 30};
        // Mirroring swaps only the u ends, 1 to 0 instead of 0 to 1; v is the same in both.
        list.addQuad(texture, corners, c.colour, c.mirrored ? Vec2{1, 0} : Vec2{0, 0}, c.mirrored ? Vec2{0, 1} : Vec2{1, 1},
                     clip);
        {
            SdlRenderer renderer(sdl);
            renderer.draw(list);
            const auto drawn = pixelsOf(sdl);

            // SDL blending the same two triangles, split along the diagonal it blits.
            SDL_Texture* own = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 5, 3);
            // 5 x 3 = 15 pixels, and 5 x 4 = 20 bytes to a row.
            std::vector<Uint32> argb(15);
            SDL_ConvertPixels(5, 3, SDL_PIXELFORMAT_RGBA32, picture.bytes().data(), 20, SDL_PIXELFORMAT_ARGB8888,
                              argb.data(), 20);
            SDL_UpdateTexture(own, nullptr, argb.data(), 20);
            SDL_SetTextureScaleMode(own, SDL_ScaleModeLinear);
            SDL_SetTextureBlendMode(own, SDL_BLENDMODE_BLEND);
            // The list's clear colour in bytes: 0.2, 0.4 and 0.6 times 255.
            SDL_SetRenderDrawColor(sdl, 51, 102, 153, 255);
            SDL_RenderClear(sdl);
            if (clip) {
                // The clip's upper edge is 15 + 30 = 45 from the bottom, which is 64 - 45 = 19
                // from the top.
                const SDL_Rect r{20, kH - 45, 41, 30};
                SDL_RenderSetClipRect(sdl, &r);
            }
            // Adding 0.5 rounds to the nearest byte: 0.5 gives 127.5, then 128.
            const SDL_Color k{Uint8(c.colour.r * 255 + 0.5f), Uint8(c.colour.g * 255 + 0.5f), Uint8(c.colour.b * 255 + 0.5f),
                              Uint8(c.colour.a * 255 + 0.5f)};
            const float u0 = c.mirrored ? 1.0f : 0.0f, u1 = 1 - u0;
            // Corners in the list's order, with y flipped: 9 becomes 55 and 50 becomes 14. The
            // picture's first row is its top, so v is 1 at the bottom.
            const std::array<SDL_Vertex, 4> v{{{{7, kH - 9.0f}, k, {u0, 1}},
                                               {{7, kH - 50.0f}, k, {u0, 0}},
                                               {{80, kH - 50.0f}, k, {u1, 0}},
                                               {{80, kH - 9.0f}, k, {u1, 1}}}};
            // Both triangles share corners 1 and 3, upper-left and lower-right. Another diagonal
            // could interpolate differently.
            const int indices[6] = {1, 2, 3, 1, 3, 0};
            SDL_RenderGeometry(sdl, own, v.data(), 4, indices, 6);
            // The clip is kept by the SDL renderer, which the next case uses again.
            SDL_RenderSetClipRect(sdl, nullptr);
            const auto blended = pixelsOf(sdl);
            SDL_DestroyTexture(own);
            EXPECT_EQ(drawn, blended);
            renderer.rendererClosing();
        }
    }
    // The renderer draws into the surface, so it must go first.
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

} // namespace
} // namespace engine
