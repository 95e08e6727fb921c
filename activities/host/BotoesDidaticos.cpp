/*
 * Locks the side buttons and passes their presses on to the UteisDidaticos of the scene.
 * ProximoJogo starts MudaJogo, which locks the buttons, has the host begin its slide, waits
 * briefly and then starts the host's own change of activity. VerificaStatusBotao sets the buttons
 * again from the host's static arrow flags.
 */
#include "activities/host/BotoesDidaticos.h"

#include "activities/host/UteisDidaticos.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace meadow {

static const engine::Registration<BotoesDidaticos> registration("BotoesDidaticos", [](engine::TypeBuilder<BotoesDidaticos>& t) {
    t.field("Botoes", &BotoesDidaticos::Botoes);
    t.op("VerificaStatusBotao", &BotoesDidaticos::VerificaStatusBotao)
        .op("ProximoJogo", &BotoesDidaticos::ProximoJogo)
        .op("TocarSom", &BotoesDidaticos::TocarSom)
        .op("DesativaBotoes", &BotoesDidaticos::DesativaBotoes)
        .op("MudaJogo", &BotoesDidaticos::MudaJogo);
});

namespace {

UteisDidaticos* anfitriao() {
    auto* host = engine::findObjectOfType<UteisDidaticos>();
    if (!host) engine::Log::error("BotoesDidaticos: a cena não tem UteisDidaticos");
    return host;
}

void interativo(const engine::Ref<engine::Button>& botao, bool valor) {
    if (auto* b = botao.get()) b->interactable = valor;
}

} // namespace

void BotoesDidaticos::awake() { VerificaStatusBotao(); }

void BotoesDidaticos::VerificaStatusBotao() {
    // Matched to Botoes by position. A shorter list is fine, and buttons past the third keep their
    // state.
    const bool estados[] = {UteisDidaticos::AtivaSetaRetroceder, UteisDidaticos::AtivaSetaAvancar, true};
    for (std::size_t i = 0; i < Botoes.size() && i < std::size(estados); ++i) interativo(Botoes[i], estados[i]);
}

void BotoesDidaticos::ProximoJogo(bool avanca) { startSequence(MudaJogo(avanca)); }

void BotoesDidaticos::TocarSom() {
    if (auto* host = anfitriao()) startSequence(host->TocarSomDidatico());
}

void BotoesDidaticos::DesativaBotoes(bool desativa) {
    // Passing false unlocks nothing; that is left to VerificaStatusBotao.
    if (!desativa) return;
    for (const auto& b : Botoes) interativo(b, false);
}

engine::Sequence BotoesDidaticos::MudaJogo(bool avancar) {
    DesativaBotoes(true);
    if (auto* host = anfitriao()) host->iniciaDeslize();
    co_await engine::waitSeconds(0.1f);
    // The host is looked up again because the one found before the wait may be gone by now.
    if (auto* host = anfitriao()) startSequence(host->MudaJogo(avancar));
}

} // namespace meadow
