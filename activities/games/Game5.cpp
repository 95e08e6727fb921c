#include "activities/games/Game5.h"

#include <algorithm>
#include <string>

#include "activities/games/ApoioAtividade.h"
#include "activities/host/Randomizar.h"
#include "activities/host/UteisDidaticos.h"
#include "engine/core/Log.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/RawImage.h"
#include "shell/TocaUmaVez.h"

namespace meadow {

void InfoG5::describe(engine::RecordBuilder<InfoG5>& r) {
    r.field("Figuras", &InfoG5::Figuras).field("Imagens2Parte", &InfoG5::Imagens2Parte);
}

void AudiosRodadas::describe(engine::RecordBuilder<AudiosRodadas>& r) { r.field("Audio", &AudiosRodadas::Audio); }

static const engine::Registration<Game5> registration("Game5", [](engine::TypeBuilder<Game5>& t) {
    t.field("Info", &Game5::Info)
        .field("Audios", &Game5::Audios)
        .field("SomEncaixe", &Game5::SomEncaixe)
        .field("SomErro", &Game5::SomErro)
        .field("SomFinal", &Game5::SomFinal);
    t.op("ChamaAudio", &Game5::ChamaAudio).op("Colisao", &Game5::Colisao);
});

int Game5::codigoAlvo(int n, int p) {
    if (n < 0 || n >= kFiguras || p < 0 || p >= kPartes) return -1;
    return Ids[static_cast<std::size_t>(n)][static_cast<std::size_t>(p)];
}

void Game5::onEnable() {
    // A part ends at the seventh placed picture, so fewer pictures would never end it.
    if (Info.Figuras.size() != static_cast<std::size_t>(kFiguras))
        engine::Log::error(engine::concat("Game5: Info.Figuras tem ", Info.Figuras.size(), " figuras, não ", kFiguras));
    Randomizar::randomizaList(Info.Figuras);
    ApoioAtividade::entrada(true, "Game5");
}

void Game5::ChamaAudio(int Id) {
    const bool temAudio = Id >= 0 && static_cast<std::size_t>(Id) < Audios.size() &&
                          static_cast<std::size_t>(Parte) < Audios[static_cast<std::size_t>(Id)].Audio.size();
    if (!temAudio) {
        engine::Log::error(engine::concat("Game5.ChamaAudio: sem o áudio da figura ", Id, " na parte ", Parte));
        return;
    }
    startSequence(tocarAudioFigura(Audios[static_cast<std::size_t>(Id)].Audio[static_cast<std::size_t>(Parte)]));
}

engine::Sequence Game5::tocarAudioFigura(engine::AssetRef<engine::AudioClip> clip) {
    auto* fonte = object().getComponent<engine::AudioSource>();
    if (!fonte || !clip) {
        engine::Log::error(engine::concat("Game5.tocarAudioFigura: ", object().name(), fonte ? " com som vazio" : " sem AudioSource"));
        co_return;
    }
    // The word is the source's own clip, so a new tap cuts the word before it short; the
    // feedback sounds are one-shots over it and play on.
    fonte->stop();
    fonte->clip = clip;
    fonte->play();
    co_await engine::waitSeconds(ApoioAtividade::duracao(clip));
}

void Game5::Colisao(int Id) {
    engine::SceneObject* alvo = UteisDidaticos::ColisorAndObjeto[0].get();
    engine::SceneObject* figura = UteisDidaticos::ColisorAndObjeto[1].get();
    const int esperado = codigoAlvo(Id, Parte);
    if (!alvo || !figura || esperado < 0) {
        engine::Log::error(engine::concat("Game5.Colisao: figura ", Id, " sem alvo, sem objeto ou fora da tabela"));
        return;
    }
    // A picture released over two targets is reported by both in the same physics step; once
    // the first has placed it, it is out of play and the other report counts nothing.
    if (!figura->activeInHierarchy()) {
        engine::Log::info(engine::concat("Game5.Colisao: ", figura->name(), " já encaixada, ", alvo->name(), " ignorado"));
        return;
    }
    const std::string codigo = std::to_string(esperado);
    const std::string& nomeAlvo = alvo->name();
    const bool acerto = !nomeAlvo.empty() && nomeAlvo.back() == codigo.back();
    startSequence(TocarSom(acerto, engine::ObjectRef(figura)));
}

engine::Sequence Game5::TocarSom(bool Acerto, engine::ObjectRef figura) {
    if (!Acerto) {
        ApoioAtividade::entrada(false, "Game5");
        tocaUmaVez(*this, SomErro, "Game5", "SomErro");
        co_await engine::waitSeconds(ApoioAtividade::duracao(SomErro));
        ApoioAtividade::entrada(true, "Game5");
    } else {
        // Input stays on: the pupil goes on dragging while the chime plays.
        if (auto* f = figura.get()) f->setActive(false);
        tocaUmaVez(*this, SomEncaixe, "Game5", "SomEncaixe");
        ++Contador;
    }
    if (Contador != kFiguras) co_return;
    co_await engine::waitSeconds(1.0f);
    fimDaParte();
}

void Game5::fimDaParte() {
    Contador = 0;
    if (Parte == 1) {
        ApoioAtividade::entrada(false, "Game5");
        tocaUmaVez(*this, SomFinal, "Game5", "SomFinal");
        if (auto* host = ApoioAtividade::anfitriao("Game5")) host->FimJogo();
        return;
    }
    Parte = 1;
    Randomizar::randomizaList(Info.Figuras);
    // Every picture comes back, also one the scene data gives no second picture for (it keeps
    // its first, with a log line): a picture left out would leave the part without an end.
    if (Info.Imagens2Parte.size() != Info.Figuras.size())
        engine::Log::error(engine::concat("Game5: Imagens2Parte tem ", Info.Imagens2Parte.size(), " figuras para ",
                                          Info.Figuras.size(), " objetos"));
    for (std::size_t i = 0; i < Info.Figuras.size(); ++i) {
        engine::SceneObject* f = Info.Figuras[i].get();
        if (!f) continue;
        if (i < Info.Imagens2Parte.size()) {
            if (auto* imagem = f->getComponent<engine::RawImage>())
                imagem->texture = Info.Imagens2Parte[i];
            else
                engine::Log::error(engine::concat("Game5: ", f->name(), " não tem RawImage"));
        }
        f->setActive(true);
    }
}

} // namespace meadow
