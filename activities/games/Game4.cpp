#include "activities/games/Game4.h"

#include "activities/games/ApoioAtividade.h"
#include "activities/host/Randomizar.h"
#include "activities/host/UteisDidaticos.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "shell/TocaUmaVez.h"

namespace meadow {

void Rodada::describe(engine::RecordBuilder<Rodada>& r) {
    r.field("NumRespostas", &Rodada::NumRespostas)
        .field("Audio", &Rodada::Audio)
        .field("Box", &Rodada::Box)
        .field("Bts", &Rodada::Bts);
}

static const engine::Registration<Game4> registration("Game4", [](engine::TypeBuilder<Game4>& t) {
    t.field("Rodadas", &Game4::Rodadas)
        .field("SomAcerto", &Game4::SomAcerto)
        .field("SomErro", &Game4::SomErro)
        .field("SomFinal", &Game4::SomFinal);
    t.op("ChamaClickObjeto", &Game4::ChamaClickObjeto);
});

Rodada* Game4::rodadaAtual(const char* quem) {
    if (ContRodada >= 0 && static_cast<std::size_t>(ContRodada) < Rodadas.size()) return &Rodadas[static_cast<std::size_t>(ContRodada)];
    engine::Log::info(engine::concat(quem, ": não há a rodada ", ContRodada, " (", Rodadas.size(), " rodadas)"));
    return nullptr;
}

void Game4::onEnable() {
    ApoioAtividade::entrada(false, "Game4");
    ChamaRodada();
}

void Game4::ChamaRodada() {
    Rodada* rodada = rodadaAtual("Game4.ChamaRodada");
    if (!rodada) {
        // No turn to play: the pupil must not be left without input.
        ApoioAtividade::entrada(true, "Game4");
        return;
    }
    Randomizar::randomizaGO(rodada->Bts);
    if (auto* box = rodada->Box.get()) box->setActive(true);
    else engine::Log::error(engine::concat("Game4: a rodada ", ContRodada, " não tem Box"));
    startSequence(TocaSom(rodada->Audio));
}

engine::Sequence Game4::TocaSom(engine::AssetRef<engine::AudioClip> clip) {
    ApoioAtividade::entrada(false, "Game4");
    ApoioAtividade::defineAudioDidatico(clip);
    co_await engine::waitSeconds(tocaUmaVez(*this, clip, "Game4.TocaSom", "clip"));
    ApoioAtividade::entrada(true, "Game4");
}

void Game4::ChamaClickObjeto(int NumObjeto) {
    // A press is judged against the turn on screen; an index the turn has no button for (a
    // fault of the scene data), or a press after the last turn, is refused, not judged.
    Rodada* rodada = rodadaAtual("Game4.ChamaClickObjeto");
    if (!rodada) return;
    if (NumObjeto < 0 || static_cast<std::size_t>(NumObjeto) >= rodada->Bts.size()) {
        engine::Log::error(engine::concat("Game4.ChamaClickObjeto: a rodada ", ContRodada, " não tem o botão ", NumObjeto));
        return;
    }
    startSequence(ClickObjeto(NumObjeto));
}

engine::Sequence Game4::ClickObjeto(int NumObjeto) {
    ApoioAtividade::entrada(false, "Game4");
    Rodada& rodada = Rodadas[static_cast<std::size_t>(ContRodada)];
    if (NumObjeto < rodada.NumRespostas) {
        auto* botao = rodada.Bts[static_cast<std::size_t>(NumObjeto)].get();
        auto* button = botao ? botao->getComponent<engine::Button>() : nullptr;
        // A right answer counts once: the button stops taking presses.
        if (button && !button->interactable) {
            ApoioAtividade::entrada(true, "Game4");
            co_return;
        }
        if (button) button->setInteractable(false);
        tocaUmaVez(*this, SomAcerto, "Game4", "SomAcerto");
        co_await engine::waitSeconds(1.5f);
        ++ContClicadas;
        if (ContClicadas < rodada.NumRespostas) {
            ApoioAtividade::entrada(true, "Game4");
            co_return;
        }
        ++ContRodada;
        if (static_cast<std::size_t>(ContRodada) < Rodadas.size()) {
            if (auto* box = rodada.Box.get()) box->setActive(false);
            ContClicadas = 0;
            // Input comes back at the end of the next prompt.
            ChamaRodada();
        } else {
            // The final sound plays over the reward panel.
            tocaUmaVez(*this, SomFinal, "Game4", "SomFinal");
            if (auto* host = ApoioAtividade::anfitriao("Game4")) host->FimJogo();
        }
    } else {
        tocaUmaVez(*this, SomErro, "Game4", "SomErro");
        co_await engine::waitSeconds(ApoioAtividade::duracao(SomErro));
        ApoioAtividade::entrada(true, "Game4");
    }
}

} // namespace meadow
