/*
 * Carries an AR activity over to the scene that replaces it when there is no camera picture. The
 * leaving scene gets its destination from gemea, silences the music with paraMusica and leaves its
 * progress with guarda; the arriving scene collects that progress with retoma, under its own name.
 * The progress sits in a single function-level static, which is how it outlives the change of
 * scene.
 */
#include "activities/ar/CenaSemCamera.h"

#include <algorithm>
#include <numeric>
#include <string_view>

#include "engine/ar/ArCameraController.h"
#include "engine/core/Log.h"
#include "engine/core/SceneQueue.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"

namespace meadow::CenaSemCamera {

namespace {

std::optional<Andamento>& guardado() {
    static std::optional<Andamento> andamento;
    return andamento;
}

} // namespace

std::optional<std::string> gemea(const std::string& cena, const char* quem) {
    const std::string_view sufixo = kSufixo;
    // The length test comes first so the subtraction cannot wrap on a name shorter than the
    // suffix. "Aula_SemRA" is refused here, while "Aula" goes on to become "Aula_SemRA".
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

void guarda(Andamento andamento) { guardado() = std::move(andamento); }

std::optional<Andamento> retoma(const std::string& cena, std::size_t rodadas, const char* quem) {
    auto& g = guardado();
    // A hand-over meant for another scene stays in the slot. A match empties it before the checks
    // below, so one that fails them is not offered again.
    if (!g || g->cena != cena) return std::nullopt;
    Andamento a = std::move(*g);
    g.reset();
    std::vector<int> ordenada = a.ordem;
    std::sort(ordenada.begin(), ordenada.end());
    std::vector<int> esperada(rodadas);
    std::iota(esperada.begin(), esperada.end(), 0);
    // Sorted, the order must be exactly 0 to rodadas - 1: with 3 rounds {2,0,1} passes and {0,0,2}
    // does not. rodada may equal rodadas, meaning all are answered.
    if (ordenada != esperada || a.rodada < 0 || a.rodada > static_cast<int>(rodadas)) {
        engine::Log::error(engine::concat(quem, ": o andamento da cena com câmera não serve para ", rodadas,
                                          " rodadas; começa do início"));
        return std::nullopt;
    }
    return a;
}

bool cameraPronta() {
    if (!engine::World::exists()) return true;
    auto* camera = engine::findObjectOfType<engine::ArCameraController>();
    return !camera || camera->hasPicture();
}

} // namespace meadow::CenaSemCamera
