#include "activities/games/Game10.h"

#include <string>

#include "activities/games/ApoioAtividade.h"
#include "activities/host/Randomizar.h"
#include "activities/host/UteisDidaticos.h"
#include "engine/core/Log.h"
#include "shell/TocaUmaVez.h"

namespace meadow {

void InfoG10::describe(engine::RecordBuilder<InfoG10>& r) {
    r.field("Figuras", &InfoG10::Figuras).field("Audio", &InfoG10::Audio);
}

static const engine::Registration<Game10> registration("Game10", [](engine::TypeBuilder<Game10>& t) {
    t.field("Info", &Game10::Info)
        .field("SomEncaixe", &Game10::SomEncaixe)
        .field("SomErro", &Game10::SomErro)
        .field("SomFinal", &Game10::SomFinal);
    t.op("Colisao", &Game10::Colisao);
});

void Game10::onEnable() {
    // A verdict cut short by a deactivation never finished; it must not keep blocking drops.
    julgando_ = false;
    Randomizar::randomizaList(Info.Figuras);
    ApoioAtividade::entrada(true, "Game10");
}

void Game10::Colisao(int Id) {
    // The pair is taken now: the next report rewrites the host's.
    const engine::ObjectRef alvo = UteisDidaticos::ColisorAndObjeto[0];
    const engine::ObjectRef figura = UteisDidaticos::ColisorAndObjeto[1];
    if (!alvo || !figura) {
        engine::Log::error("Game10.Colisao: sem alvo ou sem figura em ColisorAndObjeto");
        return;
    }
    // Once all ten are placed the activity is over; input is off, but physics may still report.
    if (Contador >= kFiguras) {
        engine::Log::info(engine::concat("Game10.Colisao: atividade já terminada, ", figura->name(), " ignorado"));
        return;
    }
    // One release over two targets reports both; the first verdict stands, so a number is never
    // both placed and refused, and input comes back only when that verdict has been heard.
    if (julgando_) {
        engine::Log::info(engine::concat("Game10.Colisao: ", figura->name(), " em ", alvo->name(),
                                         " chegou durante outro veredito, ignorado"));
        return;
    }
    const std::string& nomeAlvo = alvo->name();
    const std::string numero = std::to_string(Id);
    const bool acerto = !nomeAlvo.empty() && nomeAlvo.substr(nomeAlvo.size() - 1) == numero;
    startSequence(TocarSom(acerto, Id, figura, alvo));
}

engine::Sequence Game10::TocarSom(bool Acerto, int Id, engine::ObjectRef figura, engine::ObjectRef alvo) {
    julgando_ = true;
    ApoioAtividade::entrada(false, "Game10");
    if (Acerto) {
        if (figura) figura->setActive(false);
        if (alvo && alvo->childCount() > 0)
            alvo->child(0)->setActive(true);
        else
            engine::Log::error(engine::concat("Game10: o alvo ", alvo ? alvo->name() : std::string("?"),
                                              " não tem a figura a mostrar"));
        // A word missing from the scene data still lets the game go on (with a log line).
        const auto palavra = ApoioAtividade::audioDoPrompt(Info.Audio, Id, "Game10");
        const float duracao = tocaUmaVez(*this, palavra, "Game10", engine::concat("Info.Audio[", Id, "]"));
        co_await engine::waitSeconds(duracao);
        ApoioAtividade::entrada(true, "Game10");
        ++Contador;
    } else {
        const float duracao = tocaUmaVez(*this, SomErro, "Game10", "SomErro");
        co_await engine::waitSeconds(duracao);
        ApoioAtividade::entrada(true, "Game10");
    }
    julgando_ = false;
    if (Contador == kFiguras) {
        ApoioAtividade::entrada(false, "Game10");
        startSequence(FimJogo());
    }
}

engine::Sequence Game10::FimJogo() {
    co_await engine::waitSeconds(0.5f);
    // The final sound plays over the reward panel.
    tocaUmaVez(*this, SomFinal, "Game10", "SomFinal");
    if (auto* host = ApoioAtividade::anfitriao("Game10")) host->FimJogo();
}

} // namespace meadow
