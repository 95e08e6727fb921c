/*
 * Static helpers that keep no state: the host is looked up on each call, and the clip to repeat is
 * stored in UteisDidaticos. What is missing comes back as nullptr, an empty clip, zero seconds or
 * nullopt, so callers must test the host and the digit but can pass the clip and its length on.
 */
#include "activities/games/ApoioAtividade.h"

#include "activities/host/UteisDidaticos.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "shell/ObjetoDaCena.h"

namespace meadow {

UteisDidaticos* ApoioAtividade::anfitriao(const char* quem) {
    auto* host = engine::World::exists() ? engine::findObjectOfType<UteisDidaticos>() : nullptr;
    if (!host) engine::Log::error(engine::concat(quem, ": a cena não tem UteisDidaticos"));
    return host;
}

void ApoioAtividade::entrada(bool ligada, const char* quem) {
    auto* host = anfitriao(quem);
    if (host) ObjetoDaCena::ativa(host->EvntSystem, ligada, "UteisDidaticos", "EvntSystem");
}

void ApoioAtividade::defineAudioDidatico(const engine::AssetRef<engine::AudioClip>& clip) {
    UteisDidaticos::AudioDidatico = clip;
}

engine::AssetRef<engine::AudioClip> ApoioAtividade::audioDoPrompt(const std::vector<engine::AssetRef<engine::AudioClip>>& audios,
                                                                  int k, const char* quem) {
    if (k >= 0 && static_cast<std::size_t>(k) < audios.size()) return audios[static_cast<std::size_t>(k)];
    engine::Log::error(engine::concat(quem, ": sem o áudio ", k, " em Audios (", audios.size(), ")"));
    return {};
}

float ApoioAtividade::duracao(const engine::AssetRef<engine::AudioClip>& clip) {
    // An empty clip counts as zero seconds, so a wait on it does not hold the game up.
    return clip ? static_cast<float>(clip->lengthSeconds()) : 0.0f;
}

std::optional<int> ApoioAtividade::digitoFinal(std::string_view nome) {
    // Only the last character counts: a name ending in "12" gives 2, and one ending in a letter
    // gives nullopt.
    if (nome.empty() || nome.back() < '0' || nome.back() > '9') return std::nullopt;
    return nome.back() - '0';
}

} // namespace meadow
