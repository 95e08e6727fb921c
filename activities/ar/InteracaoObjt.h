#pragma once
// On each tappable object of an AR tap-to-answer scene (its object needs a collider): a press
// through the main camera passes the object to the scene's GameRAClick, when taps are free.
// A press on a UI button in front never reaches it (ColliderPointerEvents).
#include "engine/core/Component.h"
#include "engine/physics/ColliderPointerHandler.h"

namespace meadow {

class InteracaoObjt : public engine::Component, public engine::ColliderPointerHandler {
public:
    void onPointerDownCollider() override;
};

} // namespace meadow
