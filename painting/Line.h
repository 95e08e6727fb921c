#pragma once
// One stroke of the colouring canvas: the pointer positions of one press, thinned by a minimum
// distance, smoothed into Bézier curves (BezierPath) and drawn by the LineRenderer on the same
// object; optionally it grows paint drips (PaintLine) running down from it while it is drawn.
//
// The line sets itself up when it is made (awake), so the press frame's first point is kept and
// the sorting order given at once reaches the renderer. Smoothing is incremental: a new point
// rewrites only the vertices of the curves it changes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/media/LineMaterial.h"
#include "engine/media/LineRenderer.h"
#include "painting/BezierPath.h"

namespace meadow {

class Line : public engine::Component {
public:
    engine::LineMaterial material;          // of the stroke; none takes its renderer's
    engine::Color color{0, 0, 1, 1};        // at both ends
    engine::Ref<engine::LineRenderer> lineRenderer;  // found on the object at set-up
    engine::ObjectRef paintLinePrefab;      // a drip; carries a PaintLine
    float startWidth = 0.2f;                // world units
    float endWidth = 0.2f;
    float offsetBetweenPoints = 0.05f;      // minimum distance of a new point from the last kept one
    float pointZPosition = 0;
    int sortingOrder = 0;                   // of the stroke and its drips
    bool useBezier = true;
    bool createPaintLines = false;
    std::vector<engine::Vec3> points;       // kept pointer positions
    float previousTime = 0;                 // time of the last drip

    void awake() override;

    void Init();
    void AddPoint(engine::Vec3 point);
    void SetMaterial(const engine::LineMaterial& value);
    void SetWidth(float start, float end);
    void SetColor(engine::Color value);
    void SetSortingOrder(int value);
    void BezierInterpolate();
    void SetLinePoints(const std::vector<engine::Vec3>& drawingPoints);
    void CreatePaintLine(engine::Vec3 position);

    static constexpr float kBezierScale = 0.15f;
    static constexpr float kDripInterval = 0.25f;

private:
    // A single kept point shows as a dot: a stroke of no length the renderer's round ends fill.
    void showDot();

    BezierPath path_;
    // How many of the renderer's vertices hold the path's drawing points.
    std::size_t shown_ = 0;
};

} // namespace meadow
