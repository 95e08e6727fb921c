/*
 * Turns the pointer positions of one press into the vertices of a LineRenderer. AddPoint drives
 * it: it drops positions too close to the last kept one, may start a drip, then extends either the
 * smoothed path or a straight polyline. The setters store a value and pass it to the renderer if
 * there is one. points, path_ and shown_ describe the same stroke, so Init clears them together.
 */
#include "painting/Line.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "painting/PaintLine.h"

namespace meadow {

static const engine::Registration<Line> registration("Line", [](engine::TypeBuilder<Line>& t) {
    t.field("material", &Line::material)
        .field("color", &Line::color)
        .field("lineRenderer", &Line::lineRenderer)
        .field("paintLinePrefab", &Line::paintLinePrefab)
        .field("startWidth", &Line::startWidth)
        .field("endWidth", &Line::endWidth)
        .field("offsetBetweenPoints", &Line::offsetBetweenPoints)
        .field("pointZPosition", &Line::pointZPosition)
        .field("sortingOrder", &Line::sortingOrder)
        .field("useBezier", &Line::useBezier)
        .field("createPaintLines", &Line::createPaintLines)
        .field("points", &Line::points);
});

void Line::awake() {
    // Starting the clock here delays the first drip until at least 0.25 seconds after the stroke
    // is made.
    previousTime = static_cast<float>(engine::Time::time());
    Init();
}

void Line::Init() {
    points.clear();
    path_.Clear();
    shown_ = 0;
    if (!lineRenderer) lineRenderer = object().getComponent<engine::LineRenderer>();
    if (engine::LineRenderer* r = lineRenderer.get()) {
        // Without a material of its own the line takes the one its renderer came with (the
        // stroke template's), which is the plain default when the template gives none.
        if (material == engine::LineMaterial{}) material = r->material;
        r->material = material;
        r->setWidth(startWidth, endWidth);
        r->sortingOrder = sortingOrder;
        r->setPositionCount(0);
    }
    SetColor(color);
}

void Line::AddPoint(engine::Vec3 point) {
    engine::LineRenderer* r = lineRenderer.get();
    if (!r) return;
    point.z = pointZPosition;
    // The second point is kept at any distance; from the third on, with an offset of 0.05 and the
    // last point at x = 1.00, 1.03 is dropped and 1.06 is kept.
    if (points.size() > 1 && glm::distance(points.back(), point) < offsetBetweenPoints) return;
    points.push_back(point);
    // Only kept points get here; if they come 0.1, 0.3, 0.4 and 0.6 seconds after the start, drips
    // begin at 0.3 and 0.6.
    if (createPaintLines && engine::Time::time() - previousTime >= kDripInterval) {
        previousTime = static_cast<float>(engine::Time::time());
        CreatePaintLine(point);
    }
    if (useBezier) {
        BezierInterpolate();
    } else {
        r->setPositionCount(static_cast<int>(points.size()));
        // The second point overwrites the far end of the dot, which showDot left as vertex 1.
        r->setPosition(static_cast<int>(points.size()) - 1, point);
        shown_ = 0;
    }
    if (points.size() == 1) showDot();
}

void Line::showDot() {
    if (engine::LineRenderer* r = lineRenderer.get()) {
        const engine::Vec3 p = points.front();
        // The ends lie 0.001 apart so that the segment still has a direction.
        r->setPositions({p, p + engine::Vec3(0.001f, 0, 0)});
    }
    shown_ = 0;
}

void Line::SetMaterial(const engine::LineMaterial& value) {
    material = value;
    if (engine::LineRenderer* r = lineRenderer.get()) r->material = value;
}

void Line::SetWidth(float start, float end) {
    startWidth = start;
    endWidth = end;
    if (engine::LineRenderer* r = lineRenderer.get()) r->setWidth(start, end);
}

void Line::SetColor(engine::Color value) {
    color = value;
    if (engine::LineRenderer* r = lineRenderer.get()) r->setColors(value, value);
}

void Line::SetSortingOrder(int value) {
    sortingOrder = value;
    if (engine::LineRenderer* r = lineRenderer.get()) r->sortingOrder = value;
    // Existing drips follow the stroke's order; SetMaterial and SetColor leave them as they were
    // made.
    for (const auto& child : object().children())
        if (auto* drip = child->getComponent<PaintLine>(); drip && drip->GetLineRenderer())
            drip->GetLineRenderer()->sortingOrder = value;
}

void Line::BezierInterpolate() {
    // The path has seen every earlier point (AddPoint feeds both); it takes the newest.
    if (points.empty()) return;
    // Feeds the newest point on each call, so a second call for the same point would put it into
    // the path twice.
    path_.AddPoint(points.back(), kBezierScale);
    engine::LineRenderer* r = lineRenderer.get();
    if (!r) return;
    const auto& drawing = path_.drawingPoints();
    // Only the tail the new point changed is written; the vertices before it already hold the
    // path's points, unless something else (the single point's dot) wrote them since.
    const std::size_t from = std::min({path_.firstChanged(), shown_, r->positions.size()});
    r->positions.resize(drawing.size());
    // With 24 vertices shown and the first change at 20, writing starts at 20; after a dot shown_
    // is 0, so it starts at 0.
    for (std::size_t i = from; i < drawing.size(); ++i) r->positions[i] = drawing[i];
    shown_ = drawing.size();
}

void Line::SetLinePoints(const std::vector<engine::Vec3>& drawingPoints) {
    engine::LineRenderer* r = lineRenderer.get();
    if (!r) return;
    // These vertices do not come from the path, so the next BezierInterpolate must rewrite from
    // the first one.
    shown_ = 0;
    r->setPositionCount(static_cast<int>(drawingPoints.size()));
    for (std::size_t i = 0; i < drawingPoints.size(); ++i) r->setPosition(static_cast<int>(i), drawingPoints[i]);
}

void Line::CreatePaintLine(engine::Vec3 position) {
    const engine::SceneObject* molde = paintLinePrefab.get();
    if (!molde) return;
    engine::SceneObject& gota = engine::instantiate(*molde, &object());
    gota.setName("PaintLine");
    gota.setLocalPosition({0, 0, 0});
    auto* drip = gota.getComponent<PaintLine>();
    if (!drip) return;
    if (engine::LineRenderer* r = drip->GetLineRenderer()) {
        r->material = material;
        r->setColors(color, color);
        r->sortingOrder = sortingOrder;
    }
    const float length = engine::Random::range(0.2f, 1.3f);
    // Widths scale with the stroke: at a startWidth of 0.2 the drip starts 0.04 to 0.14 wide and
    // aims for 0.02 to 0.08.
    const float width = engine::Random::range(0.2f * startWidth, 0.7f * startWidth);
    const float target = engine::Random::range(0.1f * startWidth, 0.4f * startWidth);
    const float speed = engine::Random::range(0.1f, 6.0f);
    drip->SetWidthDetails(width, target);
    drip->SetWidthLerpSpeed(speed);
    drip->SetMoveLerpSpeed(speed);
    drip->SetPointsDetails(position, position - engine::Vec3(0, length, 0));
    drip->Begin();
}

} // namespace meadow
