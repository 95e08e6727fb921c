#pragma once
// A scroll view: dragging anywhere on it (its children's drags included, when they do not take
// drags themselves) moves the content along the enabled axes, kept so that the content covers
// the viewport (Clamped; Elastic behaves the same here), and after release it glides on with
// inertia. The viewport (the scroll view's own object when unset) clips what is drawn inside it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Transient.h"

namespace engine {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
public:
    ObjectRef content;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;  // the share of the speed left after one second
    ObjectRef viewport;

    void setHorizontal(bool on) { horizontal = on; }
    void setVertical(bool on) { vertical = on; }
    SceneObject& viewportObject() const;

    // Where the content stands: 0 shows its left / bottom edge, 1 its right / top edge.
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 position);
    Vec2 velocity() const { return state_->velocity; }
    void stopMovement() { state_->velocity = {0, 0}; }
    bool isDragging() const { return state_->dragging; }

    void onDisable() override;
    void lateUpdate() override;
    void onInitializePotentialDrag(PointerEventData& event) override;
    void onBeginDrag(PointerEventData& event) override;
    void onDrag(PointerEventData& event) override;
    void onEndDrag(PointerEventData& event) override;

private:
    Vec2 axes() const { return {horizontal ? 1.0f : 0.0f, vertical ? 1.0f : 0.0f}; }
    // How far the content must move (screen pixels) to cover the viewport after moving by `delta`.
    Vec2 clampOffset(Vec2 delta) const;
    void moveContent(Vec2 delta);

    struct State {
        bool dragging = false;
        Vec3 contentStart{0, 0, 0};
        Vec2 velocity{0, 0};
        Vec3 previousPosition{0, 0, 0};
        bool hasPrevious = false;
    };
    Transient<State> state_;
};

} // namespace engine
