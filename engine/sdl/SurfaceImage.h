#pragma once
// Copying SDL surfaces and renderer pixels into the engine's RGBA8 pictures (row 0 at the top).
#include <optional>

#include "engine/media/Image.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

// Nullopt (and a log line) when the surface is missing, too large or cannot be converted.
std::optional<Image> imageFromSurface(SDL_Surface* surface);

// What the renderer has drawn so far into its current target, whole. Nullopt (and a log line)
// when the pixels cannot be read.
std::optional<Image> readRendererPixels(SDL_Renderer* renderer);

} // namespace engine
