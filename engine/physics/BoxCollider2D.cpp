/*
 * Places a rectangle by its object's transform and tests world points and rays against it.
 * localBox decides the rectangle's source, and both the world corners and the ray test build on
 * it, so the two agree on the shape. The corners drop z for Physics2D and point tests, whereas the
 * ray test keeps all three dimensions for picks through a camera. Nothing is cached between calls.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsNotice.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

static const Registration<BoxCollider2D> registration("BoxCollider2D", [](TypeBuilder<BoxCollider2D>& t) {
    t.field("size", &BoxCollider2D::size)
        .field("offset", &BoxCollider2D::offset)
        .field("isTrigger", &BoxCollider2D::isTrigger)
        .field("fitRect", &BoxCollider2D::fitRect);
});

Rect BoxCollider2D::localBox() const {
    const RectTransform* rect = object().rect();
    // On this path size is not read at all, but offset still applies.
    if (rect && fitRect) {
        Rect r = rect->localRect();
        r.x += offset.x;
        r.y += offset.y;
        return r;
    }
    return {offset.x - size.x * 0.5f, offset.y - size.y * 0.5f, size.x, size.y};
}

Quad2D BoxCollider2D::worldQuad() const {
    const Rect r = localBox();
    const Mat4 m = object().localToWorld();
    // The corners go round the outline, so neighbours in the array share an edge: a unit box
    // around the origin gives (-0.5, -0.5), (-0.5, 0.5), (0.5, 0.5), (0.5, -0.5).
    const Vec2 local[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    Quad2D q;
    for (int i = 0; i < 4; ++i) q.corners[i] = Vec2(m * Vec4(local[i], 0, 1));
    return q;
}

bool BoxCollider2D::overlapPoint(Vec2 worldPoint) const { return worldQuad().contains(worldPoint); }

std::optional<float> BoxCollider2D::raycast(const Ray& ray) const {
    // Work with the box's corners in 3D, so a flat z scale does not matter.
    const Rect r = localBox();
    const Mat4 m = object().localToWorld();
    const Vec3 origin = Vec3(m * Vec4(r.x, r.y, 0, 1));
    const Vec3 u = Vec3(m * Vec4(r.width, 0, 0, 0));   // the box's local x edge
    const Vec3 v = Vec3(m * Vec4(0, r.height, 0, 0));  // its local y edge
    const Vec3 normal = glm::cross(u, v);
    const float facing = glm::dot(ray.direction, normal);
    if (std::abs(facing) < 1e-12f) return std::nullopt;  // flat box, or a ray along its plane
    const float t = glm::dot(origin - ray.origin, normal) / facing;
    // The plane lies behind the ray's start.
    if (t < 0) return std::nullopt;
    // Coordinates of the hit along u and v, each 0..1 inside the box.
    const Vec3 p = ray.point(t) - origin;
    // Shear can leave u and v at a slant, so plain projection is not enough and a 2x2 system is
    // solved. For u = (2, 0, 0), v = (0, 1, 0) and p = (1, 0.5, 0), det is 4 and both a and b come
    // to 0.5, the middle. Mathematically det is the squared length of normal, which the facing
    // test has already found not to be zero.
    const float uu = glm::dot(u, u), uv = glm::dot(u, v), vv = glm::dot(v, v);
    const float pu = glm::dot(p, u), pv = glm::dot(p, v);
    const float det = uu * vv - uv * uv;
    const float a = (pu * vv - pv * uv) / det;
    const float b = (pv * uu - pu * uv) / det;
    // Rounding may put a hit on the very edge slightly outside 0..1; the slack keeps it.
    constexpr float slack = 1e-5f;
    if (a < -slack || a > 1 + slack || b < -slack || b > 1 + slack) return std::nullopt;
    return t;
}

Rigidbody2D* BoxCollider2D::attachedRigidbody() const { return object().getComponentInParent<Rigidbody2D>(); }

void BoxCollider2D::onEnable() { tellPhysics(*this, &Physics2D::colliderEnabled); }

void BoxCollider2D::onDisable() { tellPhysics(*this, &Physics2D::colliderDisabled); }

void BoxCollider2D::onDestroy() { tellPhysics(*this, &Physics2D::colliderDestroyed); }

} // namespace engine
