#pragma once
// SDL's software renderer draws two triangles that make an axis-aligned rectangle as one fast
// blit, but only when they share the top-left to bottom-right diagonal (in SDL's top-left
// coordinates). Draw lists split their quads along the other one once y is flipped, so such
// quads are given the diagonal SDL looks for. Only quads whose uv and colour vary affinely over
// the rectangle are changed, so the picture is exactly the same either way.
#include <SDL_render.h>

namespace engine {

// For a command of four vertices (already in SDL coordinates) and six indices: true, with the
// same two triangles' area split along the top-left to bottom-right diagonal in `out`, when the
// triangles cover an axis-aligned rectangle; false when it is any other shape.
bool splitRectangleForSdl(const SDL_Vertex vertices[4], const int indices[6], int out[6]);

} // namespace engine
