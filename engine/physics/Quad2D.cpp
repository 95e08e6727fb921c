#include "engine/physics/Quad2D.h"

#include <algorithm>

namespace engine {
namespace {

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// True when one of a's edge normals has a's and b's corners on disjoint intervals.
bool separatedByEdgesOf(const Quad2D& a, const Quad2D& b) {
    for (int i = 0; i < 4; ++i) {
        const Vec2 edge = a.corners[(i + 1) % 4] - a.corners[i];
        const Vec2 axis{-edge.y, edge.x};
        if (axis.x == 0 && axis.y == 0) continue;  // a flat box has fewer edges
        float minA = glm::dot(axis, a.corners[0]), maxA = minA;
        float minB = glm::dot(axis, b.corners[0]), maxB = minB;
        for (int k = 1; k < 4; ++k) {
            const float pa = glm::dot(axis, a.corners[k]);
            const float pb = glm::dot(axis, b.corners[k]);
            minA = std::min(minA, pa);
            maxA = std::max(maxA, pa);
            minB = std::min(minB, pb);
            maxB = std::max(maxB, pb);
        }
        if (maxA < minB || maxB < minA) return true;
    }
    return false;
}

} // namespace

Rect Quad2D::bounds() const {
    Vec2 lo = corners[0], hi = corners[0];
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, corners[i]);
        hi = glm::max(hi, corners[i]);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Quad2D::contains(Vec2 p) const {
    bool anyPositive = false, anyNegative = false;
    for (int i = 0; i < 4; ++i) {
        const float side = cross(corners[(i + 1) % 4] - corners[i], p - corners[i]);
        anyPositive |= side > 0;
        anyNegative |= side < 0;
    }
    // Inside (or on an edge) when every edge sees the point on the same side.
    return !(anyPositive && anyNegative) && bounds().contains(p);
}

bool Quad2D::overlaps(const Quad2D& other) const {
    if (!bounds().overlaps(other.bounds())) return false;
    return !separatedByEdgesOf(*this, other) && !separatedByEdgesOf(other, *this);
}

} // namespace engine
