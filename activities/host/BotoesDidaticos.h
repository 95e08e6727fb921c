#pragma once
// The side buttons of the activity host: back arrow, forward arrow and a third button (repeat
// sound). They are locked while a slide runs and unlocked by the host once the new activity is in.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace meadow {

class BotoesDidaticos : public engine::Component {
public:
    // [0] back arrow, [1] forward arrow, [2] the button that is always usable between slides.
    std::vector<engine::Ref<engine::Button>> Botoes;

    void awake() override;

    void VerificaStatusBotao();
    void ProximoJogo(bool avanca);
    void TocarSom();
    void DesativaBotoes(bool desativa);
    engine::Sequence MudaJogo(bool avancar);
};

} // namespace meadow
