#pragma once
// Places the brand's object, once, at the x its scene gives for the screen's aspect ratio, for
// the few ratios that need it; any other ratio leaves it where it is.
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace meadow {

class posicionaBrandoPeloRatio : public engine::Component {
public:
    void start() override;

    void CalcAspect();

    // The screen's ratio as text, "(8.0, 5.0)" for 1920 × 1200; empty for a screen with no height.
    static std::string ratioTexto(int largura, int altura);
    // The local x for a ratio of the table, if it is there.
    static std::optional<float> posicaoPara(const std::string& ratio);
};

} // namespace meadow
