/*
 * Runs the rounds as a chain of sequences: onEnable starts Tempo, which plays the prompt through
 * TocarSom, and Colidiu judges a pick and hands the verdict to TocarSomAcertoErro, which starts
 * Tempo again or ends the game. Rodada indexes SortRodada, and the number found there is both the
 * prompt's index in Audios and the digit the right picture's name ends in.
 */
#include "activities/games/Game1.h"

#include "activities/games/ApoioAtividade.h"
#include "activities/host/Randomizar.h"
#include "activities/host/UteisDidaticos.h"
#include "engine/core/Log.h"
#include "shell/TocaUmaVez.h"

namespace meadow {

static const engine::Registration<Game1> registration("Game1", [](engine::TypeBuilder<Game1>& t) {
    t.field("Audios", &Game1::Audios)
        .field("Objetos", &Game1::Objetos)
        .field("SomAcerto", &Game1::SomAcerto)
        .field("SomErro", &Game1::SomErro)
        .field("SomFinal", &Game1::SomFinal);
    t.op("Colidiu", &Game1::Colidiu);
});

void Game1::onEnable() {
    Randomizar::randomizaNumero(SortRodada);
    // Shuffling the pictures cannot upset the judging, which goes by name and not by place in the
    // list.
    Randomizar::randomizaList(Objetos);
    startSequence(Tempo());
}

void Game1::Colidiu(engine::SceneObject* Obj) {
    if (!Obj) {
        engine::Log::error("Game1.Colidiu: sem objeto");
        return;
    }
    // Once every prompt is answered there is no prompt to judge against.
    if (Rodada >= kRodadas) {
        engine::Log::info(engine::concat("Game1.Colidiu: atividade já terminada, ", Obj->name(), " ignorado"));
        return;
    }
    const auto digito = ApoioAtividade::digitoFinal(Obj->name());
    // With SortRodada starting 3, 0, the first round accepts a name ending in 3 and the second one
    // ending in 0. A name without a final digit counts as a wrong answer.
    const bool acerto = digito && *digito == SortRodada[static_cast<std::size_t>(Rodada)];
    if (acerto) Obj->setActive(false);
    startSequence(TocarSomAcertoErro(acerto));
}

engine::Sequence Game1::TocarSom(engine::AssetRef<engine::AudioClip> clip) {
    ApoioAtividade::entrada(false, "Game1");
    ApoioAtividade::defineAudioDidatico(clip);
    const float duracao = tocaUmaVez(*this, clip, "Game1.TocarSom", "clip");
    co_await engine::waitSeconds(duracao);
    ApoioAtividade::entrada(true, "Game1");
}

engine::Sequence Game1::TocarSomAcertoErro(bool SomDeAcerto) {
    ApoioAtividade::entrada(false, "Game1");
    if (SomDeAcerto) {
        tocaUmaVez(*this, SomAcerto, "Game1", "SomAcerto");
        // A fixed wait, whatever the length of SomAcerto; the error branch waits for its clip's
        // own length.
        co_await engine::waitSeconds(1.8f);
        ++Rodada;
        if (Rodada >= kRodadas) {
            // The final sound plays over the reward panel.
            tocaUmaVez(*this, SomFinal, "Game1", "SomFinal");
            // Input was switched off above and this path does not switch it on again.
            if (auto* host = ApoioAtividade::anfitriao("Game1")) host->FimJogo();
        } else {
            // Input stays off until the next prompt has been heard.
            startSequence(Tempo());
        }
    } else {
        // The prompt stays in force; the repeat-sound button replays it.
        tocaUmaVez(*this, SomErro, "Game1", "SomErro");
        co_await engine::waitSeconds(ApoioAtividade::duracao(SomErro));
        ApoioAtividade::entrada(true, "Game1");
    }
}

engine::Sequence Game1::Tempo() {
    co_await engine::waitSeconds(0.5f);
    // Enabling the object again after the last round gets here with Rodada at 5, one past the end
    // of SortRodada.
    if (Rodada >= kRodadas) co_return;
    // Awaited, so Tempo ends only when the prompt has been heard and input is back on.
    co_await TocarSom(ApoioAtividade::audioDoPrompt(Audios, SortRodada[static_cast<std::size_t>(Rodada)], "Game1"));
}

} // namespace meadow
