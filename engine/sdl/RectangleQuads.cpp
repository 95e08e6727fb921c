#include "engine/sdl/RectangleQuads.h"

#include <algorithm>

namespace engine {
namespace {

bool affine(float tl, float tr, float br, float bl) { return tl + br == tr + bl; }

bool sameColour(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

} // namespace

bool splitRectangleForSdl(const SDL_Vertex v[4], const int indices[6], int out[6]) {
    // Two proper triangles over all four vertices, sharing exactly two of them.
    int uses[4] = {0, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        if (indices[i] < 0 || indices[i] > 3) return false;
        ++uses[indices[i]];
    }
    for (int t = 0; t < 6; t += 3)
        if (indices[t] == indices[t + 1] || indices[t] == indices[t + 2] || indices[t + 1] == indices[t + 2])
            return false;
    if (std::count(uses, uses + 4, 2) != 2 || std::count(uses, uses + 4, 1) != 2) return false;

    // The corners of an axis-aligned rectangle, each vertex one of them.
    const float left = std::min({v[0].position.x, v[1].position.x, v[2].position.x, v[3].position.x});
    const float right = std::max({v[0].position.x, v[1].position.x, v[2].position.x, v[3].position.x});
    const float top = std::min({v[0].position.y, v[1].position.y, v[2].position.y, v[3].position.y});
    const float bottom = std::max({v[0].position.y, v[1].position.y, v[2].position.y, v[3].position.y});
    if (!(left < right) || !(top < bottom)) return false;
    int tl = -1, tr = -1, br = -1, bl = -1;
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint p = v[i].position;
        int* corner = nullptr;
        if (p.x == left && p.y == top) corner = &tl;
        else if (p.x == right && p.y == top) corner = &tr;
        else if (p.x == right && p.y == bottom) corner = &br;
        else if (p.x == left && p.y == bottom) corner = &bl;
        if (!corner || *corner >= 0) return false;
        *corner = i;
    }
    // The shared pair is a diagonal (sharing an edge would leave part of the rectangle out).
    const bool sharesTlBr = uses[tl] == 2 && uses[br] == 2;
    const bool sharesTrBl = uses[tr] == 2 && uses[bl] == 2;
    if (!sharesTlBr && !sharesTrBl) return false;
    if (sharesTrBl) {
        // Only where both splits give the same picture.
        const SDL_Vertex &a = v[tl], &b = v[tr], &c = v[br], &d = v[bl];
        if (!affine(a.tex_coord.x, b.tex_coord.x, c.tex_coord.x, d.tex_coord.x) ||
            !affine(a.tex_coord.y, b.tex_coord.y, c.tex_coord.y, d.tex_coord.y))
            return false;
        if (!sameColour(a.color, b.color) || !sameColour(a.color, c.color) || !sameColour(a.color, d.color))
            return false;
    }
    const int split[6] = {tl, tr, br, tl, br, bl};
    std::copy(split, split + 6, out);
    return true;
}

} // namespace engine
