#pragma once
// A screen that owns the menu music loop (main menu, activity menu, painting screen). The general
// controller hands each next repetition of the loop to the owner the flags name.
#include "engine/core/Component.h"

namespace meadow {

class DonoDaMusica : public engine::Component {
public:
    enum class Tipo { Menu, MenuDidaticos, Pintar };
    virtual Tipo tipoDono() const = 0;
    // Starts the music loop with the owner's track on its own audio source.
    virtual void RepeteSom() = 0;
};

} // namespace meadow
