/*
 * Runs the memory game from card clicks and timed sequences. A countdown keeps PodeClicar false,
 * then lets clicks through and turns the cards. A click must reach RecebeGO before CliqueBotao:
 * the first stores the card, the second its number, and QtdeCliques tells both which card of the
 * try it is. The second card leads through TestarAcerto into TocarSom, which keeps the pair or
 * turns both back, and starts the ending once Acertos reaches kPares.
 */
#include "activities/games/Game7.h"

#include "activities/games/ApoioAtividade.h"
#include "activities/host/Randomizar.h"
#include "activities/host/UteisDidaticos.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "shell/TocaUmaVez.h"

namespace meadow {

static const engine::Registration<Game7> registration("Game7", [](engine::TypeBuilder<Game7>& t) {
    t.field("Cartas", &Game7::Cartas)
        .field("SomItem", &Game7::SomItem)
        .field("SomAcerto", &Game7::SomAcerto)
        .field("SomErro", &Game7::SomErro)
        .field("SomFinal", &Game7::SomFinal)
        .field("ImagemItem", &Game7::ImagemItem)
        .field("CostaCarta", &Game7::CostaCarta)
        .field("Segundos", &Game7::Segundos);
    t.op("RecebeGO", &Game7::RecebeGO)
        .op("CliqueBotao", &Game7::CliqueBotao)
        .op("TestarAcerto", &Game7::TestarAcerto)
        .op("VirarCarta", &Game7::VirarCarta);
});

void Game7::onEnable() {
    // A short list is logged but does not stop the activity; VirarCarta also stops at the end of
    // the list.
    if (static_cast<int>(Cartas.size()) < kCartas)
        engine::Log::error(engine::concat("Game7: Cartas tem ", Cartas.size(), " cartas, são precisas ", kCartas));
    // Shuffled before the countdown starts, because the pupil memorises the layout during it.
    Randomizar::randomizaGO(Cartas);
    ApoioAtividade::entrada(true, "Game7");
    startSequence(ContaTempo());
}

// Each pass waits before it counts, so from 10 the text runs from 9 down to 0 and the cards turn
// after ten waits. Until then PodeClicar makes both click handlers return early, even though input
// is on.
engine::Sequence Game7::ContaTempo() {
    while (GuardaSegundos > 0) {
        co_await engine::waitSeconds(1.0f);
        --GuardaSegundos;
        if (auto* texto = Segundos.get()) texto->text = std::to_string(GuardaSegundos);
    }
    PodeClicar = true;
    VirarCarta();
    if (auto* texto = Segundos.get()) texto->object().setActive(false);
}

void Game7::VirarCarta() {
    for (std::size_t i = 0; i < Cartas.size() && i < static_cast<std::size_t>(kCartas); ++i) mostra(Cartas[i].get(), CostaCarta);
}

void Game7::RecebeGO(engine::SceneObject* Go) {
    if (!PodeClicar) return;
    if (!Go) {
        engine::Log::error("Game7.RecebeGO: sem carta");
        return;
    }
    (QtdeCliques <= 0 ? GuardaCarta1 : GuardaCarta2) = engine::ObjectRef(Go);
    // The same card cannot be turned twice in one try.
    botaoLigado(Go, false);
}

void Game7::CliqueBotao(int IDBotao) {
    if (!PodeClicar) return;
    engine::Log::info(std::to_string(IDBotao));
    if (QtdeCliques <= 0) {
        IDCarta1 = IDBotao;
        // Raised here and not in RecebeGO, so both handlers see the same count for one click and
        // the next RecebeGO fills GuardaCarta2.
        ++QtdeCliques;
        mostra(GuardaCarta1.get(), face(IDCarta1));
    } else {
        IDCarta2 = IDBotao;
        mostra(GuardaCarta2.get(), face(IDCarta2));
        TestarAcerto();
    }
}

// Both buttons are enabled again whatever the result, undoing the lock RecebeGO put on each card.
// A matched pair is then closed through setInteractable in TocarSom, a separate switch from this
// one.
void Game7::TestarAcerto() {
    botaoLigado(GuardaCarta1.get(), true);
    botaoLigado(GuardaCarta2.get(), true);
    QtdeCliques = 0;
    startSequence(TocarSom(IDCarta1 == IDCarta2 ? "acerto" : "erro"));
}

engine::Sequence Game7::TocarSom(std::string ParametroAcerto) {
    if (ParametroAcerto == "acerto") {
        // The pair stays face up for good.
        for (auto* carta : {GuardaCarta1.get(), GuardaCarta2.get()})
            if (auto* botao = carta ? carta->getComponent<engine::Button>() : nullptr) botao->setInteractable(false);
        ++Acertos;
        startSequence(TocarSomItem());
        // Fixed waits, independent of the word's length: SomAcerto starts two seconds after the
        // match is handled and input returns 1.5 seconds later.
        co_await engine::waitSeconds(2.0f);
        tocaUmaVez(*this, SomAcerto, "Game7", "SomAcerto");
        co_await engine::waitSeconds(1.5f);
        ApoioAtividade::entrada(true, "Game7");
        if (Acertos >= kPares) startSequence(FimJogo());
    } else {
        ApoioAtividade::entrada(false, "Game7");
        tocaUmaVez(*this, SomErro, "Game7", "SomErro");
        // The wrong faces stay visible for the length of SomErro plus 0.2 seconds. The stored
        // cards are read after these waits, so no new click may replace them meanwhile; input is
        // off for that reason.
        co_await engine::waitSeconds(ApoioAtividade::duracao(SomErro));
        co_await engine::waitSeconds(0.2f);
        mostra(GuardaCarta1.get(), CostaCarta);
        mostra(GuardaCarta2.get(), CostaCarta);
        ApoioAtividade::entrada(true, "Game7");
    }
}

engine::Sequence Game7::TocarSomItem() {
    // Input comes back on at the end of TocarSom's success steps.
    ApoioAtividade::entrada(false, "Game7");
    engine::AssetRef<engine::AudioClip> palavra;
    // On a match both numbers are equal, so IDCarta2 serves for the pair. A number outside SomItem
    // is logged and leaves palavra empty.
    if (IDCarta2 >= 0 && IDCarta2 < static_cast<int>(SomItem.size()))
        palavra = SomItem[static_cast<std::size_t>(IDCarta2)];
    else
        engine::Log::error(engine::concat("Game7: sem o som do item ", IDCarta2, " em SomItem (", SomItem.size(), ")"));
    co_await engine::waitSeconds(tocaUmaVez(*this, palavra, "Game7", engine::concat("SomItem[", IDCarta2, "]")));
}

engine::Sequence Game7::FimJogo() {
    co_await engine::waitSeconds(1.0f);
    // The final sound plays over the reward panel.
    tocaUmaVez(*this, SomFinal, "Game7", "SomFinal");
    if (auto* host = ApoioAtividade::anfitriao("Game7")) host->FimJogo();
}

// Returns a reference, so the fallback is a static empty picture that outlives the call. With six
// pictures, id 6 gives that fallback, and mostra then leaves the card's back showing.
const engine::AssetRef<engine::Texture>& Game7::face(int id) const {
    if (id >= 0 && id < static_cast<int>(ImagemItem.size())) return ImagemItem[static_cast<std::size_t>(id)];
    engine::Log::error(engine::concat("Game7: sem a figura do item ", id, " em ImagemItem (", ImagemItem.size(), ")"));
    static const engine::AssetRef<engine::Texture> nenhuma;
    return nenhuma;
}

void Game7::mostra(engine::SceneObject* carta, const engine::AssetRef<engine::Texture>& figura) {
    if (!carta) {
        engine::Log::error("Game7: carta vazia");
        return;
    }
    // No picture leaves the card as it was rather than blank.
    if (!figura) return;
    if (auto* imagem = carta->getComponent<engine::UiImage>())
        imagem->sprite = figura;
    else
        engine::Log::error(engine::concat("Game7: \"", carta->name(), "\" não tem Image"));
}

void Game7::botaoLigado(engine::SceneObject* carta, bool ligado) {
    if (auto* botao = carta ? carta->getComponent<engine::Button>() : nullptr) botao->setEnabled(ligado);
}

} // namespace meadow
