#pragma once
// A paint drip of a stroke: a two-vertex line that runs down from the stroke and narrows, ever
// more slowly. Once it has all but reached its target it settles there and stops updating.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/media/LineRenderer.h"

namespace meadow {

class PaintLine : public engine::Component {
public:
    engine::Ref<engine::LineRenderer> lineRenderer;  // its own; found when made if not set
    bool isLerping = false;
    float startWidth = 0;
    float endWidth = 0;
    float targetWidth = 0;
    float widthLerpSpeed = 0;  // fraction per second
    float moveLerpSpeed = 0;
    engine::Vec3 firstPoint{0};
    engine::Vec3 secondPoint{0};
    engine::Vec3 targetPoint{0};

    void awake() override;
    void update() override;

    void SetWidthDetails(float start, float target);
    void SetPointsDetails(engine::Vec3 first, engine::Vec3 target);
    void SetMoveLerpSpeed(float speed) { moveLerpSpeed = speed; }
    void SetWidthLerpSpeed(float speed) { widthLerpSpeed = speed; }
    void Begin();
    engine::LineRenderer* GetLineRenderer() const { return lineRenderer.get(); }

    // Closer than this to its target (in world units), a drip has stopped.
    static constexpr float kSettled = 0.0005f;
};

} // namespace meadow
