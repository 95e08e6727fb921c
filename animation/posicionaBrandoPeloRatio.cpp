#include "animation/posicionaBrandoPeloRatio.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

namespace meadow {

static const engine::Registration<posicionaBrandoPeloRatio> registration(
    "posicionaBrandoPeloRatio", [](engine::TypeBuilder<posicionaBrandoPeloRatio>&) {});

namespace {

struct PosicaoRatio {
    std::string_view ratio;
    float x;
};

constexpr std::array<PosicaoRatio, 6> kPosicoes{{
    {"(8.0, 5.0)", -945},
    {"(3.0, 2.0)", -908},
    {"(128.0, 75.0)", -985},
    {"(137.0, 77.0)", -1008},
    {"(5.0, 3.0)", -974},
    {"(77.0, 47.0)", -962},
}};

} // namespace

// The smallest n ≥ 1 for which W/H × n, rounded to two decimals, is a whole number. In integers,
// so no float noise decides it: round(100·W·n / H) must be a multiple of 100. n = H always is, so
// the search ends there at the latest.
std::string posicionaBrandoPeloRatio::ratioTexto(int largura, int altura) {
    if (altura <= 0 || largura < 0) return {};
    const std::int64_t w = largura, h = altura;
    for (std::int64_t n = 1; n <= h; ++n) {
        const std::int64_t centesimos = (200 * w * n + h) / (2 * h);  // rounded half up
        if (centesimos % 100 == 0)
            return engine::concat("(", centesimos / 100, ".0, ", n, ".0)");
    }
    return {};
}

std::optional<float> posicionaBrandoPeloRatio::posicaoPara(const std::string& ratio) {
    for (const auto& p : kPosicoes)
        if (p.ratio == ratio) return p.x;
    return std::nullopt;
}

void posicionaBrandoPeloRatio::start() { CalcAspect(); }

void posicionaBrandoPeloRatio::CalcAspect() {
    const engine::Vec2 tela = engine::Input::screenSize();
    const std::string ratio = ratioTexto(static_cast<int>(tela.x), static_cast<int>(tela.y));
    if (ratio.empty()) {
        engine::Log::warning(engine::concat("posicionaBrandoPeloRatio em \"", object().path(), "\": tela sem altura"));
        return;
    }
    engine::Log::info("Ratio: " + ratio);
    if (const auto x = posicaoPara(ratio)) {
        engine::Vec3 p = object().localPosition();
        p.x = *x;
        object().setLocalPosition(p);
    }
    engine::Log::info(ratio);
}

} // namespace meadow
