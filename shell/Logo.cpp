/*
 * Starts one timed sequence that waits sleepTime seconds and then loads the next scene.
 */
#include "shell/Logo.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace meadow {

static const engine::Registration<Logo> registration("Logo", [](engine::TypeBuilder<Logo>& t) {
    t.field("sleepTime", &Logo::sleepTime).field("nextSceneName", &Logo::nextSceneName);
});

void Logo::start() { startSequence(Espera()); }

engine::Sequence Logo::Espera() {
    co_await engine::waitSeconds(sleepTime);
    // With no scene named, the splash screen simply stays.
    if (!nextSceneName.empty()) engine::Scenes::load(nextSceneName);
}

} // namespace meadow
