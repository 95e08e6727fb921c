#pragma once
// The activity menu of the scene "MenuDidaticos": the ten activity numbers of a lesson. A tap on
// a number (InteracaoNumeroDidatico) opens the activity host on that activity through the
// loading scene "LoadingJogos". While it is open the menu owns the menu music.
#include "engine/core/SceneObject.h"
#include "shell/DonoDaMusica.h"

namespace meadow {

class MenuDidaticos : public DonoDaMusica {
public:
    engine::ObjectRef CanvasLoad;  // carries the Loading component
    engine::ObjectRef EvntSystem;  // inactive: no UI input
    engine::ObjectRef Efeito;      // the tap effect, moved onto the tapped number

    // Takes the music over and lets the menu's audio source follow the pupil's music setting.
    void start() override;

    Tipo tipoDono() const override { return Tipo::MenuDidaticos; }
    void RepeteSom() override;
    // Opens the host on activity number id (1 … 10).
    void ChamaDidatico(int id);
    // Close button: back to the main menu.
    void FechaDidatico();

    engine::Sequence didatico();

private:
    // Shows the loading canvas, which loads `cena` once its own wait is over.
    void carrega(const char* cena);
};

} // namespace meadow
