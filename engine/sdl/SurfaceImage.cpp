/*
 * Copies pixels out of SDL, from a surface or from the frame a renderer has drawn, into an engine
 * Image. Both functions take the same path: check the size before allocating, create the Image,
 * then let SDL write RGBA32 bytes straight into its buffer, with the Image's own stride as the row
 * length. SDL and allocation problems aside, the two keep no state between calls.
 */
#include "engine/sdl/SurfaceImage.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

bool sidesFit(int w, int h) { return w >= 0 && h >= 0 && w <= Image::kMaxSide && h <= Image::kMaxSide; }

} // namespace

std::optional<Image> imageFromSurface(SDL_Surface* surface) {
    if (!surface) {
        Log::error("sdl: no surface to copy into a picture");
        return std::nullopt;
    }
    if (!sidesFit(surface->w, surface->h)) {
        Log::error(concat("sdl: surface of ", surface->w, "x", surface->h, " is larger than a picture may be"));
        return std::nullopt;
    }
    Image image(surface->w, surface->h);
    // A surface with a zero side gives an empty picture, not a failure, and is never locked or
    // converted.
    if (image.empty()) return image;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        Log::error(concat("sdl: cannot lock surface: ", SDL_GetError()));
        return std::nullopt;
    }
    const int rc = SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                                     SDL_PIXELFORMAT_RGBA32, image.bytes().data(), static_cast<int>(image.stride()));
    // Unlocked before rc is looked at, so a failed conversion does not leave the surface locked.
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (rc != 0) {
        Log::error(concat("sdl: cannot convert surface pixels: ", SDL_GetError()));
        return std::nullopt;
    }
    return image;
}

std::optional<Image> readRendererPixels(SDL_Renderer* renderer) {
    int w = 0;
    int h = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || !sidesFit(w, h)) {
        Log::error(concat("sdl: cannot read the rendered frame: ", renderer ? SDL_GetError() : "no renderer"));
        return std::nullopt;
    }
    Image image(w, h);
    if (image.empty()) return image;
    // The render target may keep any alpha; the screen is opaque.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.bytes().data(),
                             static_cast<int>(image.stride())) != 0) {
        Log::error(concat("sdl: cannot read the rendered frame: ", SDL_GetError()));
        return std::nullopt;
    }
    auto bytes = image.bytes();
    // RGBA32 names the byte order in memory whatever the machine's endianness, so alpha is the
    // fourth byte of a pixel: indexes 3, 7, 11 and so on.
    for (std::size_t i = 3; i < bytes.size(); i += Image::kBytesPerPixel) bytes[i] = 255;
    return image;
}

} // namespace engine
