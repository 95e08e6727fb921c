/*
 * Plays the puzzles by judging one drop at a time. Colisao reads place and piece from the shared
 * ColisorAndObjeto slots, snaps a matching piece into place and counts it in Encaixadas. When the
 * count reaches the puzzle's number of pieces, it moves Rodada on and starts TocarAudio, which
 * says the word and then either swaps the boards or ends the activity. SegundaParte tells
 * TocarAudio which of the two to do.
 */
#include "activities/games/Game3.h"

#include <algorithm>

#include "activities/games/ApoioAtividade.h"
#include "activities/host/ArrastarSoltar.h"
#include "activities/host/Randomizar.h"
#include "activities/host/UteisDidaticos.h"
#include "engine/core/Log.h"
#include "engine/ui/UiImage.h"
#include "shell/TocaUmaVez.h"

namespace meadow {

void QuebraCabeca::describe(engine::RecordBuilder<QuebraCabeca>& r) {
    r.field("Audio", &QuebraCabeca::Audio).field("Box", &QuebraCabeca::Box).field("Pecas", &QuebraCabeca::Pecas);
}

static const engine::Registration<Game3> registration("Game3", [](engine::TypeBuilder<Game3>& t) {
    t.field("ListaQuebraCabecas", &Game3::ListaQuebraCabecas)
        .field("SomEncaixe", &Game3::SomEncaixe)
        .field("SomErro", &Game3::SomErro)
        .field("SomFinal", &Game3::SomFinal);
    t.op("Colisao", &Game3::Colisao);
});

const QuebraCabeca* Game3::quebraCabeca(int i, const char* quem) const {
    if (i >= 0 && static_cast<std::size_t>(i) < ListaQuebraCabecas.size()) return &ListaQuebraCabecas[static_cast<std::size_t>(i)];
    engine::Log::error(engine::concat(quem, ": sem o quebra-cabeça ", i, " em ListaQuebraCabecas (",
                                      ListaQuebraCabecas.size(), ")"));
    return nullptr;
}

// Makes its own range test because Rodada lies past the end in normal play once the puzzles are
// done; quebraCabeca would log an error for each late drop.
bool Game3::pecaDaRodada(const engine::SceneObject& peca) const {
    if (Rodada < 0 || static_cast<std::size_t>(Rodada) >= ListaQuebraCabecas.size()) return false;
    const auto& pecas = ListaQuebraCabecas[static_cast<std::size_t>(Rodada)].Pecas;
    // Pieces are matched by object identity, so one from the other puzzle is refused even if its
    // name is the same.
    return std::any_of(pecas.begin(), pecas.end(), [&](const engine::ObjectRef& r) { return r.get() == &peca; });
}

void Game3::onEnable() {
    if (const auto* primeiro = quebraCabeca(0, "Game3")) {
        Randomizar::randomizaGO(primeiro->Pecas);
        if (auto* box = primeiro->Box.get()) box->setActive(true);
        else engine::Log::error("Game3: o primeiro quebra-cabeça não tem Box");
    }
    // The second puzzle's pieces get their touch threshold here too, so TocarAudio only has to
    // shuffle them and show their board.
    for (int i = 0; i < kQuebraCabecas; ++i) {
        const auto* q = quebraCabeca(i, "Game3");
        if (!q) continue;
        for (const auto& ref : q->Pecas)
            if (auto* peca = ref.get())
                if (auto* imagem = peca->getComponent<engine::UiImage>()) imagem->alphaHitTestMinimumThreshold = kAlfaMinimoToque;
    }
    ApoioAtividade::entrada(true, "Game3");
}

void Game3::Colisao() {
    engine::SceneObject* T = UteisDidaticos::ColisorAndObjeto[0].get();
    engine::SceneObject* P = UteisDidaticos::ColisorAndObjeto[1].get();
    if (!T || !P) {
        engine::Log::error("Game3.Colisao: sem lugar ou sem peça em ColisorAndObjeto");
        return;
    }
    // Only a piece of the puzzle on the board counts towards it; once both puzzles are done,
    // or when a piece already in place is reported again, nothing is judged.
    auto* arrasto = P->getComponent<ArrastarSoltar>();
    // A disabled drag component is the mark of a placed piece; this test keeps Encaixadas from
    // counting the same piece twice.
    if (!pecaDaRodada(*P) || !arrasto || !arrasto->enabled()) {
        engine::Log::info(engine::concat("Game3.Colisao: ", P->name(), " não está em jogo, ignorada"));
        return;
    }
    const std::string& nomeLugar = T->name();
    const std::string& nomePeca = P->name();
    // Just the last characters are compared: "peca3" fits "lugar3", and so would "peca13". An
    // empty name on either side is a wrong drop.
    const bool certo = !nomeLugar.empty() && !nomePeca.empty() && nomeLugar.back() == nomePeca.back();
    if (certo) {
        ApoioAtividade::entrada(false, "Game3");
        // Snaps the piece exactly onto the place, wherever within it the pupil let go.
        P->setPosition(T->position());
        arrasto->setEnabled(false);
        tocaUmaVez(*this, SomEncaixe, "Game3", "SomEncaixe");
        ++Encaixadas;
        const auto* atual = quebraCabeca(Rodada, "Game3.Colisao");
        if (atual && Encaixadas == static_cast<int>(atual->Pecas.size())) {
            Encaixadas = 0;
            startSequence(TocarAudio(atual->Audio));
            // TocarAudio reads Rodada only after its waits, so it finds the new value: after the
            // first puzzle Rodada is 1, and Rodada - 1 is the board to hide.
            ++Rodada;
        }
    } else {
        // The piece has already gone back to where its drag began.
        tocaUmaVez(*this, SomErro, "Game3", "SomErro");
    }
    // Input returns after either verdict; if the puzzle has just been completed, TocarAudio turns
    // it off again a second later for the word.
    ApoioAtividade::entrada(true, "Game3");
}

engine::Sequence Game3::TocarAudio(engine::AssetRef<engine::AudioClip> Audio) {
    co_await engine::waitSeconds(1.0f);
    ApoioAtividade::entrada(false, "Game3");
    co_await engine::waitSeconds(tocaUmaVez(*this, Audio, "Game3.TocarAudio", "Audio"));
    // False on the first completed puzzle, which sets it below, so the second completion takes
    // this branch and ends the activity.
    if (SegundaParte) {
        // The final sound plays over the reward panel.
        tocaUmaVez(*this, SomFinal, "Game3", "SomFinal");
        if (auto* host = ApoioAtividade::anfitriao("Game3")) host->FimJogo();
        ApoioAtividade::entrada(true, "Game3");
        co_return;
    }
    SegundaParte = true;
    const auto* anterior = quebraCabeca(Rodada - 1, "Game3.TocarAudio");
    const auto* proximo = quebraCabeca(Rodada, "Game3.TocarAudio");
    if (proximo) Randomizar::randomizaGO(proximo->Pecas);
    if (anterior)
        if (auto* box = anterior->Box.get()) box->setActive(false);
    // The old board is already hidden, which leaves the screen without a puzzle for half a second
    // before the next one appears.
    co_await engine::waitSeconds(0.5f);
    ApoioAtividade::entrada(true, "Game3");
    if (!proximo) co_return;
    Randomizar::randomizaGO(proximo->Pecas);
    if (auto* box = proximo->Box.get()) box->setActive(true);
    else engine::Log::error("Game3: o segundo quebra-cabeça não tem Box");
}

} // namespace meadow
