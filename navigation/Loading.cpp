#include "navigation/Loading.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace meadow {

static const engine::Registration<Loading> registration("Loading", [](engine::TypeBuilder<Loading>& t) {
    t.field("Barra", &Loading::Barra).field("Cena", &Loading::Cena);
});

void Loading::onEnable() { startSequence(Carrega()); }

engine::Sequence Loading::Carrega() {
    co_await engine::waitSeconds(2.0f);
    // The name is read now, so a caller may set it after activating the screen.
    auto load = engine::Scenes::loadAsync(Cena);
    while (!load->isDone()) {
        if (auto* barra = Barra.get()) barra->setValue(std::clamp(load->progress() / 0.9f, 0.0f, 1.0f));
        co_await engine::nextFrame();
    }
}

} // namespace meadow
