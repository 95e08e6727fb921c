#pragma once
// Draws a polyline in the world as one strip of triangles, facing the screen.
//
// Widths are world units (turned into pixels at each point's depth) and, like the colours,
// go from start to end by the distance along the line. Each point gives two vertices, offset
// either side of the line along its screen normal; at a corner the offset follows the mitre,
// capped at twice the half width so sharp turns do not spike.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/media/WorldDrawContributor.h"

namespace engine {

class LineRenderer : public WorldRenderer {
public:
    std::vector<Vec3> positions;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};
    // sortingOrder: see WorldRenderer.
    // Positions are world points; otherwise they are in the object's local space.
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // New points start at the origin.
    void setPositionCount(int count);
    // Out-of-range indices are ignored (and logged).
    void setPosition(int index, Vec3 position);
    Vec3 position(int index) const;
    void setPositions(std::vector<Vec3> points) { positions = std::move(points); }
    void setWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }
    void setColors(Color start, Color end) {
        startColor = start;
        endColor = end;
    }

    // The strip as seen through the view; none with fewer than two points, when all points
    // fall on one pixel, or when any point is outside the view's depth range.
    std::optional<DrawCommand> buildStrip(const CameraView& view) const;
    void draw(const CameraView& view, DrawList& list) const override;
};

} // namespace engine
