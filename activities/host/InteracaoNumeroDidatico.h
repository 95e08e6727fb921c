#pragma once
// One activity number of the activity menu, on an object named "Numero" followed by the number
// (1 … 10) with a collider. A press on the collider moves the menu's tap effect onto the number
// and asks the menu to open that activity; the number then ignores further taps. Presses on
// colliders do not pass through the UI dispatcher, so the menu switching UI input off does not
// lock the other numbers: a second number tapped within the menu's wait opens instead.
#include "engine/core/Component.h"
#include "engine/physics/ColliderPointerHandler.h"

namespace meadow {

class InteracaoNumeroDidatico : public engine::Component, public engine::ColliderPointerHandler {
public:
    void onPointerDownCollider() override;

private:
    bool bloqueiaClick = false;  // set by the first tap, until the menu scene is left
};

} // namespace meadow
