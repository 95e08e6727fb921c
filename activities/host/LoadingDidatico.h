#pragma once
// The component of the loading scene "LoadingJogos": half a second after it starts it enables
// the Loading component on its own object and names the scene that comes next, from three
// flags that the screens set before they load "LoadingJogos".
#include <string>

#include "engine/core/Component.h"
#include "navigation/DestinoJogos.h"

namespace meadow {

class LoadingDidatico : public engine::Component {
public:
    // true: on to the activity menu "MenuDidaticos"; false: to the activity host "Didaticos".
    // Kept in navigation (DestinoJogos), which the main menu sets without reaching up here.
    static bool& Menu;
    // One-shot: back into the AR scene named in StrCenaRA (an AR play-again).
    static bool CenaRA;
    static std::string StrCenaRA;

    void start() override;

private:
    engine::Sequence chamaCena();
};

} // namespace meadow
