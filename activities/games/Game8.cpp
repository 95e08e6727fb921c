#include "activities/games/Game8.h"

#include "activities/games/ApoioAtividade.h"
#include "activities/host/Randomizar.h"
#include "activities/host/UteisDidaticos.h"
#include "engine/core/Log.h"
#include "engine/media/AudioSource.h"
#include "shell/ObjetoDaCena.h"
#include "shell/TocaUmaVez.h"

namespace meadow {

void QuebraCabecaG8::describe(engine::RecordBuilder<QuebraCabecaG8>& r) {
    r.field("Box", &QuebraCabecaG8::Box).field("pecas", &QuebraCabecaG8::pecas);
}

// The drag component reaches IndexPeca by this registered name.
static const engine::Registration<Game8> registration("Game8", [](engine::TypeBuilder<Game8>& t) {
    t.field("ListaQuebraCabecas", &Game8::ListaQuebraCabecas)
        .field("Audios", &Game8::Audios)
        .field("SomEncaixe", &Game8::SomEncaixe)
        .field("SomAcerto", &Game8::SomAcerto)
        .field("SomErro", &Game8::SomErro)
        .field("SomFinal", &Game8::SomFinal)
        .field("IndexPeca", &Game8::IndexPeca);
    t.op("Colisao", &Game8::Colisao).op("TocaSomPeca", &Game8::TocaSomPeca);
});

void Game8::onEnable() {
    if (const QuebraCabecaG8* q = atual("Game8")) {
        Randomizar::randomizaGO(q->pecas);
        ObjetoDaCena::ativa(q->Box, true, "Game8", "Box");
    }
    ApoioAtividade::entrada(true, "Game8");
}

void Game8::Colisao() {
    engine::SceneObject* alvo = UteisDidaticos::ColisorAndObjeto[0].get();
    engine::SceneObject* peca = UteisDidaticos::ColisorAndObjeto[1].get();
    if (!alvo || !peca) {
        engine::Log::error("Game8.Colisao: sem alvo ou sem peça em ColisorAndObjeto");
        return;
    }
    const std::string& nomeAlvo = alvo->name();
    const std::string& nomePeca = peca->name();
    // After the second puzzle there is no current one; a drop then changes nothing.
    const QuebraCabecaG8* q = Rodada < static_cast<int>(ListaQuebraCabecas.size()) ? atual("Game8.Colisao") : nullptr;
    if (q && !nomeAlvo.empty() && !nomePeca.empty() && nomeAlvo.back() == nomePeca.back()) {
        ApoioAtividade::entrada(false, "Game8");
        peca->setPosition(alvo->position());
        tocaUmaVez(*this, SomEncaixe, "Game8", "SomEncaixe");
        ++Encaixadas;
        if (Encaixadas == static_cast<int>(q->pecas.size())) {
            Encaixadas = 0;
            startSequence(TocarAudio(SomAcerto));
            ++Rodada;
        }
    }
    // A wrong drop is silent: the piece has already gone back to where the drag began.
    ApoioAtividade::entrada(true, "Game8");
}

void Game8::TocaSomPeca(int IndexSom) {
    if (IndexSom < 0 || static_cast<std::size_t>(IndexSom) >= Audios.size()) {
        engine::Log::error(engine::concat("Game8.TocaSomPeca: sem o áudio ", IndexSom, " em Audios (", Audios.size(), ")"));
        return;
    }
    auto* fonte = object().getComponent<engine::AudioSource>();
    if (!fonte) {
        engine::Log::error("Game8.TocaSomPeca: " + object().name() + " não tem AudioSource");
        return;
    }
    // Played as the source's own clip, not as a one-shot, so a second tap cuts the first word
    // off instead of speaking over it.
    fonte->stop();
    fonte->clip = Audios[static_cast<std::size_t>(IndexSom)];
    fonte->play();
}

engine::Sequence Game8::TocarAudio(engine::AssetRef<engine::AudioClip> Audio) {
    co_await engine::waitSeconds(1.0f);
    ApoioAtividade::entrada(false, "Game8");
    co_await engine::waitSeconds(tocaUmaVez(*this, Audio, "Game8.TocarAudio", "Audio"));
    // Then the word of the finished picture ("A car!"), as its sound button says it: Rodada
    // already counts the puzzle just finished.
    if (const int feito = Rodada - 1; feito >= 0 && static_cast<std::size_t>(feito) < Audios.size())
        co_await engine::waitSeconds(tocaUmaVez(*this, Audios[static_cast<std::size_t>(feito)], "Game8.TocarAudio", "Audios"));
    if (SegundaParte) {
        // The final sound plays over the reward panel.
        tocaUmaVez(*this, SomFinal, "Game8", "SomFinal");
        if (auto* host = ApoioAtividade::anfitriao("Game8")) host->FimJogo();
        ApoioAtividade::entrada(true, "Game8");
        co_return;
    }
    SegundaParte = true;
    // Rodada already names the second puzzle; the first is the one before it.
    const QuebraCabecaG8* segundo = atual("Game8.TocarAudio");
    if (segundo) Randomizar::randomizaGO(segundo->pecas);
    if (Rodada >= 1 && static_cast<std::size_t>(Rodada - 1) < ListaQuebraCabecas.size())
        ObjetoDaCena::ativa(ListaQuebraCabecas[static_cast<std::size_t>(Rodada - 1)].Box, false, "Game8", "Box");
    co_await engine::waitSeconds(0.5f);
    if (segundo) ObjetoDaCena::ativa(segundo->Box, true, "Game8", "Box");
    ApoioAtividade::entrada(true, "Game8");
}

const QuebraCabecaG8* Game8::atual(const char* quem) const {
    if (Rodada >= 0 && static_cast<std::size_t>(Rodada) < ListaQuebraCabecas.size())
        return &ListaQuebraCabecas[static_cast<std::size_t>(Rodada)];
    engine::Log::error(engine::concat(quem, ": sem o quebra-cabeça ", Rodada, " em ListaQuebraCabecas (",
                                      ListaQuebraCabecas.size(), ")"));
    return nullptr;
}

} // namespace meadow
