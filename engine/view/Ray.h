#pragma once
// A half-line in world space. The direction is kept at unit length, so distances along the
// ray are world units.
#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};

    Ray() = default;
    Ray(Vec3 from, Vec3 towards) : origin(from), direction(glm::length(towards) > 0 ? glm::normalize(towards) : Vec3(0, 0, 1)) {}
    Vec3 point(float distance) const { return origin + direction * distance; }
};

} // namespace engine
