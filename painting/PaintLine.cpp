/*
 * Animates the two vertices of a drip. The setters load widths, points and speeds, Begin writes
 * the starting shape and raises isLerping, and update then moves the second vertex and the end
 * width towards their targets until both are close enough.
 */
#include "painting/PaintLine.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace meadow {

static const engine::Registration<PaintLine> registration("PaintLine", [](engine::TypeBuilder<PaintLine>& t) {
    t.field("lineRenderer", &PaintLine::lineRenderer)
        .field("isLerping", &PaintLine::isLerping)
        .field("startWidth", &PaintLine::startWidth)
        .field("endWidth", &PaintLine::endWidth)
        .field("targetWidth", &PaintLine::targetWidth)
        .field("widthLerpSpeed", &PaintLine::widthLerpSpeed)
        .field("moveLerpSpeed", &PaintLine::moveLerpSpeed)
        .field("firstPoint", &PaintLine::firstPoint)
        .field("secondPoint", &PaintLine::secondPoint)
        .field("targetPoint", &PaintLine::targetPoint);
});

void PaintLine::awake() {
    if (!lineRenderer) lineRenderer = object().getComponent<engine::LineRenderer>();
}

void PaintLine::SetWidthDetails(float start, float target) {
    startWidth = start;
    // Both ends start equally wide, and update changes endWidth alone, so the drip's taper
    // develops as it runs.
    endWidth = start;
    targetWidth = target;
}

void PaintLine::SetPointsDetails(engine::Vec3 first, engine::Vec3 target) {
    firstPoint = first;
    secondPoint = first;
    targetPoint = target;
}

void PaintLine::Begin() {
    if (engine::LineRenderer* r = lineRenderer.get()) {
        r->setPositions({firstPoint, secondPoint});
        r->setWidth(startWidth, endWidth);
    }
    isLerping = true;
}

void PaintLine::update() {
    if (!isLerping) return;
    const float s = engine::Time::smoothDeltaTime();
    // A share of the remaining way, so the steps shrink: speed 6 at 0.02 s gives 0.12, leaving
    // 0.88 of the gap, then 0.7744. The clamp keeps a long frame from overshooting, as 6 at 0.2 s
    // would give 1.2.
    const float move = std::clamp(moveLerpSpeed * s, 0.0f, 1.0f);
    secondPoint.x += (targetPoint.x - secondPoint.x) * move;
    secondPoint.y += (targetPoint.y - secondPoint.y) * move;
    endWidth += (targetWidth - endWidth) * std::clamp(widthLerpSpeed * s, 0.0f, 1.0f);
    // Shares of a gap approach the target without quite landing on it, so closeness has to end the
    // run. z is left out because update does not move it.
    const bool settled = glm::length(engine::Vec2(targetPoint - secondPoint)) < kSettled &&
                         std::abs(targetWidth - endWidth) < kSettled;
    if (settled) {
        secondPoint.x = targetPoint.x;
        secondPoint.y = targetPoint.y;
        endWidth = targetWidth;
        isLerping = false;
    }
    if (engine::LineRenderer* r = lineRenderer.get()) {
        if (r->positionCount() > 1) r->setPosition(1, secondPoint);
        r->setWidth(startWidth, endWidth);
    }
    // A settled drip costs nothing more.
    if (settled) setEnabled(false);
}

} // namespace meadow
