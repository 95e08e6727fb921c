#pragma once
// Smooths a stroke's points into piecewise cubic Bézier curves and the points that draw them.
// Curve i runs from point i to point i + 1 on control points 3i to 3i + 3.
//
// Interpolate and GetDrawingPoints2 rebuild everything from a whole point list. AddPoint gives
// the same control and drawing points, vertex for vertex, one new point at a time: a new point
// changes only the curve before it (the previous last point gains a direction) and adds one, so
// its cost does not grow with the stroke.
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

namespace meadow {

class BezierPath {
public:
    void Interpolate(const std::vector<engine::Vec3>& segmentPoints, float scale);
    std::vector<engine::Vec3> GetDrawingPoints2() const;

    // Incremental form of Interpolate over the points added so far, then GetDrawingPoints2.
    void AddPoint(engine::Vec3 point, float scale);
    const std::vector<engine::Vec3>& drawingPoints() const { return drawing_; }
    // Where in drawingPoints() the last AddPoint began to change things.
    std::size_t firstChanged() const { return firstChanged_; }
    void Clear();

    const std::vector<engine::Vec3>& controlPoints() const { return controlPoints_; }
    int curveCount() const { return curveCount_; }

private:
    engine::Vec3 CalculateBezierPoint(int curveIndex, float t) const;
    std::vector<engine::Vec3> FindDrawingPoints(int curveIndex) const;
    int FindDrawingPoints(int curveIndex, float t0, float t1, std::vector<engine::Vec3>& pointList, int insertionIndex) const;
    // Adds the drawing points of a curve, without its first point when another curve came before.
    void appendDrawingPoints(int curveIndex);

    std::vector<engine::Vec3> controlPoints_;
    int curveCount_ = 0;
    // Incremental state.
    std::vector<engine::Vec3> points_;
    std::vector<engine::Vec3> drawing_;
    std::vector<std::size_t> curveStart_;  // where each curve's points begin in drawing_
    std::size_t firstChanged_ = 0;
};

} // namespace meadow
