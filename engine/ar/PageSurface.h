#pragma once
// How a bent page departs from the plane of its pose: a grid of vertices over the page, each with
// the offset that takes the plane's point to where that part of the page really is. Empty for a
// page that lies flat, which is posed by its plane alone.
#include <array>
#include <vector>

namespace engine {

struct PageSurface {
    int columns = 0, rows = 0;          // vertices across and down; 0 when flat
    double width = 0, height = 0;       // the page in metres
    // Row by row from the top-left, in the page's own frame (OpenCV's: x right, y down the page,
    // z into it), metres.
    std::vector<std::array<double, 3>> offsets;

    bool flat() const { return columns < 2 || rows < 2; }
    // The offset at a point of the page, in metres from its middle (x right, y down), bilinear
    // between the vertices and held at the edge beyond them.
    std::array<double, 3> offsetAt(double x, double y) const;
};

} // namespace engine
