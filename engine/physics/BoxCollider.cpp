/*
 * Works out where a ray enters a box placed by its object's transform, and which oriented box that
 * is in world space. Both answers are computed from localToWorld at the time of the call, so a
 * moved, turned or rescaled object needs no update here. Physics::raycast uses the ray test, while
 * Physics3D asks for the world box in its fixed step. The lifecycle hooks tell Physics3D which
 * colliders to consider.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>
#include <limits>

#include "engine/core/Reflection.h"
#include "engine/physics/Physics3D.h"
#include "engine/physics/PhysicsNotice.h"

namespace engine {

static const Registration<BoxCollider> registration("BoxCollider", [](TypeBuilder<BoxCollider>& t) {
    t.field("center", &BoxCollider::center).field("size", &BoxCollider::size).field("isTrigger", &BoxCollider::isTrigger);
});

std::optional<BoxCollider::Hit> BoxCollider::raycast(const Ray& ray, float maxDistance) const {
    const Mat4 toWorld = object().localToWorld();
    if (std::abs(glm::determinant(toWorld)) < 1e-20f) return std::nullopt;  // scaled flat
    const Mat4 toLocal = glm::inverse(toWorld);
    // In box space the box is axis-aligned. The direction is not renormalised, so the ray
    // parameter stays the world distance.
    const Vec3 o = Vec3(toLocal * Vec4(ray.origin, 1)) - center;
    const Vec3 d = Vec3(toLocal * Vec4(ray.direction, 0));
    const Vec3 half = glm::abs(size) * 0.5f;

    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // Dividing by a zero component would give infinities, or NaN for a ray lying exactly on a
        // face, so a parallel ray is only checked for being between the two faces.
        if (std::abs(d[axis]) < 1e-12f) {
            if (o[axis] < -half[axis] || o[axis] > half[axis]) return std::nullopt;  // parallel, outside
            continue;
        }
        // With o = -5, d = 1 and half = 0.5 on this axis, t0 = 4.5 and t1 = 5.5, so the face at
        // -half is met first and sign stays -1.
        float t0 = (-half[axis] - o[axis]) / d[axis];
        float t1 = (half[axis] - o[axis]) / d[axis];
        // The face met first is on the side the ray comes from.
        float sign = -1;
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1;
        }
        // The ray is inside the box once it is between all three pairs of faces, hence the latest
        // entry and the earliest exit. At an edge or corner the lower axis gives the normal, as
        // equal values do not replace it.
        if (t0 > enter) {
            enter = t0;
            enterAxis = axis;
            enterSign = sign;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return std::nullopt;
    }
    // A negative enter means the ray starts inside the box or has it behind; a start exactly on a
    // face gives 0 and still hits. A zero direction leaves enterAxis at -1.
    if (enterAxis < 0 || enter < 0 || enter > maxDistance) return std::nullopt;

    Vec3 localNormal(0);
    localNormal[enterAxis] = enterSign;
    // Normals go to world space by the inverse transpose.
    const Vec3 normal = glm::normalize(glm::transpose(glm::mat3(toLocal)) * localNormal);
    return Hit{enter, ray.point(enter), normal};
}

OrientedBox BoxCollider::worldBox() const {
    const Mat4 m = object().localToWorld();
    const Vec3 half = glm::abs(size) * 0.5f;
    OrientedBox box;
    box.center = Vec3(m * Vec4(center, 1));
    for (int axis = 0; axis < 3; ++axis) {
        // With w left at 0 the edge is turned, scaled and sheared but not moved; only the centre
        // takes the translation.
        Vec4 edge(0);
        edge[axis] = half[axis];
        box.halfEdges[axis] = Vec3(m * edge);
    }
    return box;
}

void BoxCollider::onEnable() { tellPhysics(*this, &Physics3D::colliderEnabled); }

void BoxCollider::onDisable() { tellPhysics(*this, &Physics3D::colliderDisabled); }

void BoxCollider::onDestroy() { tellPhysics(*this, &Physics3D::colliderDestroyed); }

} // namespace engine
