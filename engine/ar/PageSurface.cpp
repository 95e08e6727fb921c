/*
 * Reads a bent page's offset at a point by turning metres into a fractional grid position and
 * blending the four surrounding vertices.
 */
#include "engine/ar/PageSurface.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::array<double, 3> PageSurface::offsetAt(double x, double y) const {
    if (flat() || width <= 0 || height <= 0 || offsets.size() != static_cast<std::size_t>(columns * rows)) return {0, 0, 0};
    // With 5 columns over 0.2 m, x = 0.05 gives u = (0.25 + 0.5) * 4 = 3.
    const double u = std::clamp((x / width + 0.5) * (columns - 1), 0.0, columns - 1.0);
    const double v = std::clamp((y / height + 0.5) * (rows - 1), 0.0, rows - 1.0);
    // At the far edge the cell stays the last one, so c + 1 is still a vertex and fu becomes 1.
    const int c = std::min(static_cast<int>(u), columns - 2), r = std::min(static_cast<int>(v), rows - 2);
    const double fu = u - c, fv = v - r;
    std::array<double, 3> out{};
    const auto at = [&](int cc, int rr) -> const std::array<double, 3>& { return offsets[static_cast<std::size_t>(rr * columns + cc)]; };
    for (int k = 0; k < 3; ++k)
        out[static_cast<std::size_t>(k)] = (1 - fv) * ((1 - fu) * at(c, r)[k] + fu * at(c + 1, r)[k]) + fv * ((1 - fu) * at(c, r + 1)[k] + fu * at(c + 1, r + 1)[k]);
    return out;
}

} // namespace engine
