#pragma once
// The credits panel's own component: its close button removes the panel.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace meadow {

class Creditos : public engine::Component {
public:
    engine::ObjectRef CanvasCredito;

    void Fechar();
};

} // namespace meadow
