/*
 * Starts the clip and returns without waiting, so the caller times its end from the returned
 * seconds. The clip is checked before the source: when both are missing, only the clip is logged.
 */
#include "shell/TocaUmaVez.h"

#include "engine/core/Log.h"
#include "engine/media/AudioSource.h"
#include "shell/ObjetoDaCena.h"

namespace meadow {

float tocaUmaVez(engine::Component& dono, const engine::AssetRef<engine::AudioClip>& som, std::string_view quem,
                 std::string_view campo) {
    if (!ObjetoDaCena::existe(som, quem, campo)) return 0.0f;
    auto* fonte = dono.object().getComponent<engine::AudioSource>();
    if (!fonte) {
        engine::Log::error(engine::concat(quem, ": ", dono.object().name(), " não tem AudioSource"));
        return 0.0f;
    }
    fonte->playOneShot(som);
    return static_cast<float>(som->lengthSeconds());
}

} // namespace meadow
