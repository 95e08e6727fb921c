#pragma once
// Draws a polyline in the world as one strip of triangles, facing the screen.
//
// Widths are world units (turned into pixels at each point's depth) and, like the colours,
// go from start to end by the distance along the line. Each point gives two vertices, offset
// either side of the line along its screen normal; at a corner the offset follows the mitre,
// capped at twice the half width so sharp turns do not spike. The material gives a texture, a
// blend mode and round ends; the strip is kept and built again only when what it is made from
// changes (points, widths, colours, material, the view).
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/media/LineMaterial.h"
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
    // Texture, blend and round ends (a scene file gives it as a record).
    LineMaterial material;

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
    // How many times draw() has built its strip (not reused the last one).
    std::uint64_t stripBuilds() const { return builds_; }

private:
    struct Inputs {
        std::vector<Vec3> positions;
        float startWidth = 0, endWidth = 0;
        Color startColor{}, endColor{};
        LineMaterial material;
        Mat4 toWorld{1};
        Mat4 worldToCamera{1};
        Vec4 pixelRect{0};
        bool orthographic = false;
        float fieldOfView = 0, orthographicSize = 0, nearClip = 0, farClip = 0;
        bool operator==(const Inputs&) const = default;
    };
    Inputs inputsFor(const CameraView& view) const;

    mutable std::optional<Inputs> builtFrom_;
    mutable std::optional<DrawCommand> strip_;
    mutable std::uint64_t builds_ = 0;
};

} // namespace engine
