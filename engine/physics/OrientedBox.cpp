#include "engine/physics/OrientedBox.h"

#include <cmath>
#include <initializer_list>

namespace engine {
namespace {

bool tiny(Vec3 v) { return glm::dot(v, v) < 1e-14f; }

float radiusAlong(const OrientedBox& box, Vec3 axis) {
    return std::abs(glm::dot(box.halfEdges[0], axis)) + std::abs(glm::dot(box.halfEdges[1], axis)) +
           std::abs(glm::dot(box.halfEdges[2], axis));
}

// Any axis will do for the test, as distances and radii scale alike; parallel edges give a
// zero axis, which separates nothing.
bool separates(const OrientedBox& a, const OrientedBox& b, Vec3 axis) {
    const float distance = std::abs(glm::dot(b.center - a.center, axis));
    return distance > radiusAlong(a, axis) + radiusAlong(b, axis);
}

// A flat box (a zero scale or size) loses the face normals its missing edge would give; a
// hair-thin edge across the others brings them back.
OrientedBox thickened(OrientedBox box) {
    constexpr float hair = 1e-6f;
    for (int i = 0; i < 3; ++i) {
        Vec3& e = box.halfEdges[i];
        if (!tiny(e)) continue;
        const Vec3 p = box.halfEdges[(i + 1) % 3];
        const Vec3 q = box.halfEdges[(i + 2) % 3];
        Vec3 across = glm::cross(p, q);
        // With another edge missing too, any direction square to the one left will do.
        const Vec3 left = tiny(p) ? q : p;
        for (const Vec3 axis : {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)}) {
            if (!tiny(across)) break;
            across = tiny(left) ? axis : glm::cross(left, axis);
        }
        e = glm::normalize(across) * hair;
    }
    return box;
}

} // namespace

bool OrientedBox::overlaps(const OrientedBox& otherBox) const {
    const OrientedBox a = thickened(*this);
    const OrientedBox b = thickened(otherBox);
    for (const OrientedBox* box : {&a, &b}) {
        const Vec3* e = box->halfEdges;
        for (int i = 0; i < 3; ++i)
            if (separates(a, b, glm::cross(e[(i + 1) % 3], e[(i + 2) % 3]))) return false;
    }
    for (const Vec3& ea : a.halfEdges)
        for (const Vec3& eb : b.halfEdges)
            if (separates(a, b, glm::cross(ea, eb))) return false;
    return true;
}

bool OrientedBox::contains(Vec3 point) const {
    // Coordinates of the point along the half edges, each within -1 .. 1 inside.
    const glm::mat3 edges(halfEdges[0], halfEdges[1], halfEdges[2]);
    if (std::abs(glm::determinant(edges)) < 1e-20f) return false;
    const Vec3 local = glm::inverse(edges) * (point - center);
    constexpr float slack = 1e-5f;
    return std::abs(local.x) <= 1 + slack && std::abs(local.y) <= 1 + slack && std::abs(local.z) <= 1 + slack;
}

} // namespace engine
