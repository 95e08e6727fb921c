#pragma once
// The loading screen every area uses to change scene: set Cena and activate it. After 2 s the
// scene loads in the background while the bar shows progress ÷ 0.9.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Slider.h"

namespace meadow {

class Loading : public engine::Component {
public:
    engine::Ref<engine::Slider> Barra;
    std::string Cena;

    void onEnable() override;

private:
    engine::Sequence Carrega();
};

} // namespace meadow
