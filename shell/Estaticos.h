#pragma once
// The start-up of "menuPrincipal": keeps the screen on, reads the notification setting and shows
// the login panel. Also the holder of the message box template.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"

namespace meadow {

class Estaticos : public engine::Component {
public:
    engine::ObjectRef CaixaMsg;
    engine::ObjectRef LoginGO;
    bool Inicio = false;

    void start() override;
    void onDestroy() override;

private:
    // What runs once the start-up marker is set or the start-up event is raised.
    void Continua();

    engine::Signal<>::Id continuacao_ = 0;
};

} // namespace meadow
