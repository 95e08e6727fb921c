/*
 * Works out where a scene goes when its camera gives nothing, and silences its music on the way.
 * Callers ask gemea for the destination first and stop the music only once they have one, so a
 * scene with no twin keeps playing as it was.
 */
#include "activities/ar/CenaSemCamera.h"

#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/SceneQueue.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"

namespace meadow::CenaSemCamera {

std::optional<std::string> gemea(const std::string& cena, const char* quem) {
    const std::string_view sufixo = kSufixo;
    // The length test must come first: for a name shorter than the suffix, such as "Mar" (3
    // characters against 6), the unsigned subtraction would wrap and compare would throw.
    if (cena.size() >= sufixo.size() && cena.compare(cena.size() - sufixo.size(), sufixo.size(), sufixo) == 0) {
        engine::Log::error(engine::concat(quem, ": \"", cena, "\" já é a cena sem câmera"));
        return std::nullopt;
    }
    std::string destino = cena + kSufixo;
    const engine::SceneSource* fonte = engine::World::exists() ? engine::World::current().sceneSource() : nullptr;
    if (!fonte || !fonte->has(destino)) {
        engine::Log::error(engine::concat(quem, ": não há a cena \"", destino, "\""));
        return std::nullopt;
    }
    return destino;
}

void paraMusica(const char* quem) {
    if (engine::SceneObject* controle = engine::find("Controle")) {
        if (auto* som = controle->getComponent<engine::AudioSource>()) som->stop();
    } else {
        engine::Log::warning(engine::concat(quem, ": a cena não tem \"Controle\"; a música segue"));
    }
}

} // namespace meadow::CenaSemCamera
