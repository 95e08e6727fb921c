/*
 * Builds the visible part of a filled image as points for a triangle fan. Horizontal and vertical
 * fills are four corners with one side moved; a partial radial fill is the centre, the starting
 * edge point, the corners swept past and the ending edge point. The centre must stay first, as the
 * fan spreads from it.
 */
#include "engine/ui/ImageFill.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Where a ray from the centre at `degrees` leaves the unit square.
Vec2 edgePoint(float degrees) {
    const float a = degrees * kPi / 180.0f;
    const Vec2 d(std::cos(a), std::sin(a));
    // Dividing by the larger component stretches the direction to the square's edge: at 45 degrees
    // both are about 0.707, s is 1.414 and the point is (1, 1).
    const float s = 1.0f / std::max(std::abs(d.x), std::abs(d.y));
    return Vec2(0.5f) + 0.5f * d * s;
}

float wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    return r < 0 ? r + 360.0f : r;
}

std::vector<Vec2> radial(int origin, bool clockwise, float amount) {
    static constexpr float kStart[4] = {270, 0, 90, 180};  // bottom, right, top, left
    const float start = kStart[std::clamp(origin, 0, 3)];
    const float sweep = amount * 360.0f;
    const float dir = clockwise ? -1.0f : 1.0f;

    std::vector<Vec2> points{{0.5f, 0.5f}, edgePoint(start)};
    // The square's corners inside the swept angle, in sweep order.
    std::vector<std::pair<float, Vec2>> corners;
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // From the top (90) clockwise, the corner at 45 lies 45 along and the one at 135 lies 315
        // along, so a quarter fill (sweep 90) keeps just the first.
        const float along = wrap360((corner - start) * dir);
        if (along > 0 && along < sweep) corners.push_back({along, edgePoint(corner)});
    }
    std::sort(corners.begin(), corners.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& c : corners) points.push_back(c.second);
    points.push_back(edgePoint(start + dir * sweep));
    return points;
}

} // namespace

std::vector<Vec2> fillPolygon(FillMethod method, int origin, bool clockwise, float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) return {};
    switch (method) {
    case FillMethod::Horizontal: {
        const float x0 = origin == 1 ? 1 - amount : 0, x1 = origin == 1 ? 1 : amount;
        return {{x0, 0}, {x0, 1}, {x1, 1}, {x1, 0}};
    }
    case FillMethod::Vertical: {
        const float y0 = origin == 1 ? 1 - amount : 0, y1 = origin == 1 ? 1 : amount;
        return {{0, y0}, {0, y1}, {1, y1}, {1, y0}};
    }
    case FillMethod::Radial360:
        // At a full sweep the start and end points would coincide, so the plain rectangle is
        // returned.
        if (amount >= 1) return {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        return radial(origin, clockwise, amount);
    }
    return {};
}

} // namespace engine
