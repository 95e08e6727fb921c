#pragma once
// On the content the AR tracker shows and hides with its book page: shows or hides the objects
// of every round of the scene's JogosRA with it.
#include "engine/core/Component.h"

namespace meadow {

class JogosRA_VerificaObj : public engine::Component {
public:
    void onEnable() override;
    void onDisable() override;
};

} // namespace meadow
