#include "activities/games/Game6.h"

#include "activities/games/ApoioAtividade.h"
#include "activities/host/ArrastarSoltar.h"
#include "activities/host/Randomizar.h"
#include "activities/host/UteisDidaticos.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "shell/TocaUmaVez.h"

namespace meadow {

void RodadaG6::describe(engine::RecordBuilder<RodadaG6>& r) {
    r.field("Comida", &RodadaG6::Comida)
        .field("Audio", &RodadaG6::Audio)
        .field("Content", &RodadaG6::Content)
        .field("Quantidade", &RodadaG6::Quantidade);
}

static const engine::Registration<Game6> registration("Game6", [](engine::TypeBuilder<Game6>& t) {
    t.field("Rodadas", &Game6::Rodadas)
        .field("Comidas", &Game6::Comidas)
        .field("SomEncaixe", &Game6::SomEncaixe)
        .field("SomAcerto", &Game6::SomAcerto)
        .field("SomFinal", &Game6::SomFinal)
        .field("SomErro", &Game6::SomErro);
    t.op("Colidiu", &Game6::Colidiu);
});

void Game6::onEnable() {
    if (static_cast<int>(Rodadas.size()) < kRodadas)
        engine::Log::error(engine::concat("Game6: Rodadas tem ", Rodadas.size(), " registros, são precisos ", kRodadas));
    Randomizar::randomizaNumero(SortRodada);
    Randomizar::randomizaList(Comidas);
    startSequence(tempo(0.5f));
}

const RodadaG6* Game6::rodadaAtual() const {
    if (Rodada < 0 || Rodada >= kRodadas) return nullptr;
    const int k = SortRodada[static_cast<std::size_t>(Rodada)];
    if (k < static_cast<int>(Rodadas.size())) return &Rodadas[static_cast<std::size_t>(k)];
    engine::Log::error(engine::concat("Game6: sem o registro ", k, " em Rodadas (", Rodadas.size(), ")"));
    return nullptr;
}

void Game6::Colidiu(engine::SceneObject* Bt) {
    if (!Bt) {
        engine::Log::error("Game6.Colidiu: sem objeto");
        return;
    }
    // After the eighth round there is no round to count for.
    if (Rodada >= kRodadas) {
        engine::Log::info(engine::concat("Game6.Colidiu: atividade já terminada, ", Bt->name(), " ignorado"));
        return;
    }
    ApoioAtividade::entrada(false, "Game6");
    const RodadaG6* rodada = rodadaAtual();
    const auto digito = ApoioAtividade::digitoFinal(Bt->name());
    // A name without a final digit answers no round: it is a wrong drop, and input comes back
    // with the error sound instead of staying off.
    if (!digito) engine::Log::error(engine::concat("Game6: o nome de \"", Bt->name(), "\" não termina num dígito"));
    if (!rodada || !digito || *digito != SortRodada[static_cast<std::size_t>(Rodada)]) {
        startSequence(tocarSomErro());
        return;
    }
    ++ContaArrastadas;
    tocaUmaVez(*this, SomEncaixe, "Game6", "SomEncaixe");
    copiaParaContent(*Bt, *rodada);
    // At least, not exactly: a record asking for no item at all is done with its first drop
    // instead of never.
    if (ContaArrastadas >= rodada->Quantidade) {
        tocaUmaVez(*this, SomAcerto, "Game6", "SomAcerto");
        ++Rodada;
        if (Rodada >= kRodadas) {
            startSequence(fimJogo());
        } else {
            ContaArrastadas = 0;
            // Input stays off until the next prompt has been heard.
            startSequence(tempo(1.5f));
        }
    } else {
        ApoioAtividade::entrada(true, "Game6");
    }
}

void Game6::copiaParaContent(const engine::SceneObject& Bt, const RodadaG6& rodada) {
    engine::SceneObject* content = rodada.Content.get();
    if (!content) {
        engine::Log::error(engine::concat("Game6: rodada de \"", Bt.name(), "\" sem Content"));
        return;
    }
    // Local values are taken over from Bt; the container's layout gives the copy its place.
    engine::SceneObject& copia = engine::instantiate(Bt, content, false);
    copia.setLocalScale({kEscalaCopia, kEscalaCopia, kEscalaCopia});
    if (auto* arrasto = copia.getComponent<ArrastarSoltar>()) arrasto->setEnabled(false);
}

void Game6::mostraSoContentAtual() {
    // All off first, then the current one on: rounds may share one container.
    for (const RodadaG6& r : Rodadas)
        if (auto* content = r.Content.get()) content->setActive(false);
    if (const RodadaG6* atual = rodadaAtual())
        if (auto* content = atual->Content.get()) content->setActive(true);
}

engine::Sequence Game6::tempo(float Time) {
    co_await engine::waitSeconds(Time);
    const RodadaG6* rodada = rodadaAtual();
    if (!rodada) co_return;
    mostraSoContentAtual();
    engine::Log::info(engine::concat("Game6: rodada ", Rodada, " pede ", rodada->Audio.path));
    co_await tocarSom(rodada->Audio);
}

engine::Sequence Game6::tocarSom(engine::AssetRef<engine::AudioClip> Audio) {
    ApoioAtividade::entrada(false, "Game6");
    ApoioAtividade::defineAudioDidatico(Audio);
    const float duracao = tocaUmaVez(*this, Audio, "Game6.tocarSom", "Audio");
    co_await engine::waitSeconds(duracao);
    ApoioAtividade::entrada(true, "Game6");
}

engine::Sequence Game6::tocarSomErro() {
    // The round and its count stay; the repeat-sound button replays the prompt.
    ApoioAtividade::entrada(false, "Game6");
    tocaUmaVez(*this, SomErro, "Game6", "SomErro");
    co_await engine::waitSeconds(ApoioAtividade::duracao(SomErro));
    ApoioAtividade::entrada(true, "Game6");
}

engine::Sequence Game6::fimJogo() {
    co_await engine::waitSeconds(1.0f);
    const float duracao = tocaUmaVez(*this, SomFinal, "Game6", "SomFinal");
    co_await engine::waitSeconds(duracao);
    if (auto* host = ApoioAtividade::anfitriao("Game6")) host->FimJogo();
}

} // namespace meadow
