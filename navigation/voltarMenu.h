#pragma once
// The return button of the other scenes: shows a loading screen with its "SliderLogin" bar and
// goes back to "menuPrincipal" through the general controller's loading transition.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace meadow {

class voltarMenu : public engine::Component {
public:
    engine::ObjectRef telaLoad;

    void volta();
};

} // namespace meadow
