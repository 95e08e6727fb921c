/*
 * Turns stroke points into control points, then samples the curves by recursive halving.
 * Interpolate() and AddPoint() lay out control points with the same three helpers, which keeps the
 * two forms equal. FindDrawingPoints() refines a curve until its pieces are short or nearly
 * straight. Both forms write controlPoints_ and curveCount_, so call Clear() before switching an
 * object from Interpolate() to AddPoint().
 */
#include "painting/BezierPath.h"

#include <cmath>

namespace meadow {
namespace {

using engine::Vec3;

// Squared, so pieces whose ends lie less than 0.1 apart are not split.
constexpr float kMinimumSqrDistance = 0.01f;
// Cosine of the angle at the midpoint between the directions to both ends: -1 is a straight line
// and -0.99 is about 172 degrees, so sharper bends are split.
constexpr float kDivisionThreshold = -0.99f;

// A zero vector stays zero: a stroke that comes back to a point must not turn into NaN.
Vec3 unit(Vec3 v) {
    const float length = glm::length(v);
    return length > 0 ? v / length : Vec3(0);
}

// The control points a point adds, by its place in the list (the same for both forms).
void addFirst(std::vector<Vec3>& c, Vec3 p0, Vec3 p1, float scale) {
    c.push_back(p0);
    c.push_back(p0 + scale * (p1 - p0));
}
void addLast(std::vector<Vec3>& c, Vec3 before, Vec3 p, float scale) {
    c.push_back(p - scale * (p - before));
    c.push_back(p);
}
// Both handles lie along the line joining the neighbours, so the two curves meet at p without a
// corner; each handle's length follows the distance to its own neighbour. If before and after
// coincide, the tangent is zero and both handles fall on p.
void addInterior(std::vector<Vec3>& c, Vec3 before, Vec3 p, Vec3 after, float scale) {
    const Vec3 tangent = unit(after - before);
    c.push_back(p - scale * tangent * glm::length(p - before));
    c.push_back(p);
    c.push_back(p + scale * tangent * glm::length(after - p));
}

} // namespace

void BezierPath::Interpolate(const std::vector<Vec3>& segmentPoints, float scale) {
    controlPoints_.clear();
    curveCount_ = 0;
    const std::size_t n = segmentPoints.size();
    if (n < 2) return;
    for (std::size_t i = 0; i < n; ++i) {
        if (i == 0) addFirst(controlPoints_, segmentPoints[0], segmentPoints[1], scale);
        else if (i == n - 1) addLast(controlPoints_, segmentPoints[i - 1], segmentPoints[i], scale);
        else addInterior(controlPoints_, segmentPoints[i - 1], segmentPoints[i], segmentPoints[i + 1], scale);
    }
    // n points give 3n - 2 control points: 4 points give 10, hence 3 curves.
    curveCount_ = static_cast<int>((controlPoints_.size() - 1) / 3);
}

std::vector<Vec3> BezierPath::GetDrawingPoints2() const {
    std::vector<Vec3> drawingPoints;
    for (int curve = 0; curve < curveCount_; ++curve) {
        std::vector<Vec3> bezierCurveDrawingPoints = FindDrawingPoints(curve);
        // A curve's first point repeats the last point of the curve before.
        if (curve != 0) bezierCurveDrawingPoints.erase(bezierCurveDrawingPoints.begin());
        drawingPoints.insert(drawingPoints.end(), bezierCurveDrawingPoints.begin(), bezierCurveDrawingPoints.end());
    }
    return drawingPoints;
}

// Pass the same scale for the whole stroke: earlier control points are kept, not recomputed.
void BezierPath::AddPoint(Vec3 point, float scale) {
    points_.push_back(point);
    const std::size_t n = points_.size();
    if (n < 2) {
        firstChanged_ = 0;
        return;
    }
    if (n == 2) {
        controlPoints_.clear();
        addFirst(controlPoints_, points_[0], points_[1], scale);
    } else {
        // The previous last point becomes an interior one: its two control points (the end
        // of the last curve) give way to three.
        controlPoints_.resize(controlPoints_.size() - 2);
        addInterior(controlPoints_, points_[n - 3], points_[n - 2], points_[n - 1], scale);
    }
    addLast(controlPoints_, points_[n - 2], points_[n - 1], scale);
    curveCount_ = static_cast<int>((controlPoints_.size() - 1) / 3);

    // Curves before the one that ended at the previous last point keep their drawing points.
    const int redo = curveCount_ >= 2 ? curveCount_ - 2 : 0;
    // At the fourth point there are 3 curves and redo is 1: curve 0 stays, curve 1 is redone and
    // curve 2 is new. The test fails only for the first curve, when nothing has been drawn yet.
    if (static_cast<std::size_t>(redo) < curveStart_.size()) {
        drawing_.resize(curveStart_[static_cast<std::size_t>(redo)]);
        curveStart_.resize(static_cast<std::size_t>(redo));
    }
    firstChanged_ = drawing_.size();
    for (int curve = redo; curve < curveCount_; ++curve) appendDrawingPoints(curve);
}

void BezierPath::appendDrawingPoints(int curveIndex) {
    std::vector<Vec3> points = FindDrawingPoints(curveIndex);
    // The start is stored by position, so curves must be appended in index order.
    curveStart_.push_back(drawing_.size());
    drawing_.insert(drawing_.end(), points.begin() + (curveIndex != 0 ? 1 : 0), points.end());
}

void BezierPath::Clear() {
    controlPoints_.clear();
    curveCount_ = 0;
    points_.clear();
    drawing_.clear();
    curveStart_.clear();
    firstChanged_ = 0;
}

std::vector<Vec3> BezierPath::FindDrawingPoints(int curveIndex) const {
    std::vector<Vec3> pointList;
    pointList.push_back(CalculateBezierPoint(curveIndex, 0));
    pointList.push_back(CalculateBezierPoint(curveIndex, 1));
    FindDrawingPoints(curveIndex, 0, 1, pointList, 1);
    return pointList;
}

// Returns how many points it inserted, so the caller can place what follows. From index 1, a left
// half that adds 2 puts mid at 3 and starts the right half at 4.
int BezierPath::FindDrawingPoints(int curveIndex, float t0, float t1, std::vector<Vec3>& pointList,
                                  int insertionIndex) const {
    const Vec3 left = CalculateBezierPoint(curveIndex, t0);
    const Vec3 right = CalculateBezierPoint(curveIndex, t1);
    const Vec3 gap = left - right;
    if (glm::dot(gap, gap) < kMinimumSqrDistance) return 0;
    const float tMid = (t0 + t1) * 0.5f;
    const Vec3 mid = CalculateBezierPoint(curveIndex, tMid);
    const Vec3 leftDirection = unit(left - mid);
    const Vec3 rightDirection = unit(right - mid);
    // The second test forces the first split, at t = 0.5, since an S-shaped curve can have its
    // midpoint on the chord and look straight.
    if (glm::dot(leftDirection, rightDirection) > kDivisionThreshold || std::abs(tMid - 0.5f) < 0.0001f) {
        int pointsAddedCount = 0;
        pointsAddedCount += FindDrawingPoints(curveIndex, t0, tMid, pointList, insertionIndex);
        pointList.insert(pointList.begin() + insertionIndex + pointsAddedCount, mid);
        ++pointsAddedCount;
        pointsAddedCount += FindDrawingPoints(curveIndex, tMid, t1, pointList, insertionIndex + pointsAddedCount);
        return pointsAddedCount;
    }
    return 0;
}

// curveIndex must be below curveCount_; t = 0 gives p0 and t = 1 gives p3.
Vec3 BezierPath::CalculateBezierPoint(int curveIndex, float t) const {
    const std::size_t nodeIndex = static_cast<std::size_t>(curveIndex) * 3;
    const Vec3 p0 = controlPoints_[nodeIndex];
    const Vec3 p1 = controlPoints_[nodeIndex + 1];
    const Vec3 p2 = controlPoints_[nodeIndex + 2];
    const Vec3 p3 = controlPoints_[nodeIndex + 3];
    const float u = 1 - t;
    const float tt = t * t;
    const float uu = u * u;
    const float uuu = uu * u;
    const float ttt = tt * t;
    Vec3 p = uuu * p0;
    p += 3 * uu * t * p1;
    p += 3 * u * tt * p2;
    p += ttt * p3;
    return p;
}

} // namespace meadow
