/*
 * Converts points between screen and object planes, intersects rectangles, and packs polygons into
 * draw commands for the text and image components.
 */
#include "engine/ui/UiGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {

std::optional<Vec2> screenToLocal(const SceneObject& object, Vec2 p) {
    // screen.xy = A * local.xy + t, with A the x/y parts of the first two columns.
    const Mat4 m = object.localToWorld();
    const float a = m[0].x, b = m[1].x, c = m[0].y, d = m[1].y;
    const float det = a * d - b * c;
    // A determinant near zero means the plane is edge-on or scaled flat, and the division below
    // would blow up.
    if (std::abs(det) < 1e-9f) return std::nullopt;
    const float x = p.x - m[3].x, y = p.y - m[3].y;
    // The inverse of the 2x2 matrix: with a scale of 2 and an offset of (100, 50), screen (120,
    // 60) gives (40 / 4, 20 / 4) = (10, 5).
    return Vec2((d * x - b * y) / det, (a * y - c * x) / det);
}

Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that miss each other give a negative difference, which is raised to 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void addFan(DrawList& list, std::shared_ptr<const Texture> texture, const Mat4& localToWorld, std::span<const Vec2> local,
            std::span<const Vec2> uvs, Color color, const std::optional<Rect>& clip) {
    if (local.size() < 3 || uvs.size() != local.size()) return;
    DrawCommand c;
    c.texture = std::move(texture);
    c.clip = clip;
    c.vertices.reserve(local.size());
    for (std::size_t i = 0; i < local.size(); ++i)
        c.vertices.push_back({localToScreen(localToWorld, local[i]), color, {uvs[i].x, 1.0f - uvs[i].y}});
    // Four corners give the triangles 0, 1, 2 and 0, 2, 3.
    for (int i = 1; i + 1 < static_cast<int>(local.size()); ++i) {
        c.indices.push_back(0);
        c.indices.push_back(i);
        c.indices.push_back(i + 1);
    }
    list.add(std::move(c));
}

} // namespace engine
