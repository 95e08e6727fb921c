/*
 * Scans a frame's commands from last to first for a quad that surely paints every pixel, then
 * erases everything before it. The tests run from cheap to detailed: clip, blend mode, geometry,
 * then alpha and texture. Whatever they cannot prove counts as not covering, so a doubtful command
 * costs drawing time but never changes the picture.
 */
#include "engine/media/HiddenDraws.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

bool coversScreen(const Rect& r, Vec2 screen) { return r.x <= 0 && r.y <= 0 && r.x + r.width >= screen.x && r.y + r.height >= screen.y; }

// Two triangles over the four corners of an axis-aligned rectangle that covers the screen.
bool isScreenQuad(const DrawCommand& c, Vec2 screen) {
    if (c.vertices.size() != 4 || c.indices.size() != 6) return false;
    float minX = c.vertices[0].position.x, maxX = minX, minY = c.vertices[0].position.y, maxY = minY;
    for (const DrawVertex& v : c.vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    if (!(minX <= 0 && minY <= 0 && maxX >= screen.x && maxY >= screen.y)) return false;
    // Each vertex is its own corner: bit 0 right, bit 1 top.
    std::array<int, 4> corner{};
    int seen = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const Vec2 p = c.vertices[i].position;
        // Exact comparison works because the extremes were taken from these same vertices.
        if ((p.x != minX && p.x != maxX) || (p.y != minY && p.y != maxY)) return false;
        corner[i] = (p.x == maxX ? 1 : 0) | (p.y == maxY ? 2 : 0);
        seen |= 1 << corner[i];
    }
    // Fails when two vertices share a corner, since one of the four bits then stays clear.
    if (seen != 0xF) return false;
    // Each triangle leaves out one corner; together they cover it all when those are opposite.
    int missing[2] = {0, 0};
    for (int t = 0; t < 2; ++t) {
        int used = 0;
        for (int k = 0; k < 3; ++k) {
            const int index = c.indices[static_cast<std::size_t>(t * 3 + k)];
            if (index < 0 || index > 3) return false;
            used |= 1 << corner[static_cast<std::size_t>(index)];
        }
        // Fewer than three distinct corners make a triangle without area.
        if (__builtin_popcount(static_cast<unsigned>(used)) != 3) return false;
        missing[t] = __builtin_ctz(static_cast<unsigned>(~used & 0xF));
    }
    // Opposite corners differ in both bits. Triangles over corners 0-1-3 and 0-3-2 leave out 2 and
    // 1, and 2 ^ 1 is 3; leaving out 0 and 1 gives 1, an overlap with a gap.
    return (missing[0] ^ missing[1]) == 3;
}

bool paintsOver(const DrawCommand& c, Vec2 screen) {
    if (c.clip && !coversScreen(*c.clip, screen)) return false;
    if (c.blend != BlendMode::Blend && c.blend != BlendMode::Opaque) return false;
    if (!isScreenQuad(c, screen)) return false;
    for (const DrawVertex& v : c.vertices) {
        // Alpha is checked at the corners only, as values between them are interpolated.
        if (c.blend == BlendMode::Blend && v.color.a < 1) return false;
        if (c.texture && (v.uv.x < 0 || v.uv.x > 1 || v.uv.y < 0 || v.uv.y > 1)) return false;
    }
    return c.blend == BlendMode::Opaque || !c.texture || c.texture->knownOpaque();
}

} // namespace

std::size_t dropHiddenDraws(DrawList& list, Vec2 screenSize) {
    auto& commands = list.commands();
    // The body sees indices from size - 1 down to 1; index 0 has nothing before it to remove. The
    // index found equals the number of commands erased, and the covering command becomes the
    // first.
    for (std::size_t i = commands.size(); i-- > 1;) {
        if (!paintsOver(commands[i], screenSize)) continue;
        commands.erase(commands.begin(), commands.begin() + static_cast<std::ptrdiff_t>(i));
        return i;
    }
    return 0;
}

} // namespace engine
