#pragma once
// Geometry shared by the UI: between screen pixels and an object's own plane, clip rectangles,
// and turning a polygon in an object's space into draw-list triangles.
#include <memory>
#include <optional>
#include <span>

#include "engine/core/Math.h"
#include "engine/media/DrawList.h"
#include "engine/media/Texture.h"

namespace engine {

class SceneObject;

// The point of the object's z = 0 plane that shows at a screen point (screen canvases project
// straight along z). Empty when the plane is seen edge-on.
std::optional<Vec2> screenToLocal(const SceneObject& object, Vec2 screenPoint);

inline Vec2 localToScreen(const Mat4& localToWorld, Vec2 local) { return Vec2(localToWorld * Vec4(local, 0, 1)); }

// Overlap of two rectangles (zero-sized when they do not meet).
Rect intersect(const Rect& a, const Rect& b);
inline std::optional<Rect> intersect(const std::optional<Rect>& a, const Rect& b) { return a ? intersect(*a, b) : b; }

// Maps a point given in 0..1 of `r` to the rectangle.
inline Vec2 pointIn(const Rect& r, Vec2 normalized) { return r.min() + normalized * Vec2(r.width, r.height); }

// A polygon as a triangle fan from its first point (convex, or star-shaped around that point). `uvs` are texture coordinates with
// the origin at the bottom-left (as UI rectangles); the draw list's top-left origin is applied here.
void addFan(DrawList& list, std::shared_ptr<const Texture> texture, const Mat4& localToWorld, std::span<const Vec2> local,
            std::span<const Vec2> uvs, Color color, const std::optional<Rect>& clip);

} // namespace engine
