/*
 * Runs a shuffled series of spoken prompts, each answered by tapping a scene object. start builds
 * the order or takes one over from the camera scene; a round then goes from tocarAudio to
 * VerificaAcerto and on to tocarSomErro, which keeps the round, or tempoProxRodada, which advances
 * it. When rodadaEmJogo returns null the reward shows. julgando_ covers the time of a verdict,
 * while the static LiberaClique tells whether taps are open. If the camera gives nothing,
 * MsgErroCamera stops the sequences and leaves the progress for the twin scene.
 */
#include "activities/ar/GameRAClick.h"

#include <numeric>

#include "activities/ar/CenaSemCamera.h"
#include "activities/host/Randomizar.h"
#include "activities/host/UteisDidaticos.h"
#include "animation/NixTween.h"
#include "engine/ar/ArCameraController.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneQueue.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/CameraDevices.h"
#include "navigation/Loading.h"
#include "shell/ObjetoDaCena.h"
#include "shell/TocaUmaVez.h"

namespace meadow {

bool GameRAClick::LiberaClique = true;

void ListaRA::describe(engine::RecordBuilder<ListaRA>& r) {
    r.field("StrObj", &ListaRA::StrObj)
        .field("Obj", &ListaRA::Obj)
        .field("Audio", &ListaRA::Audio)
        .field("Animator", &ListaRA::Animator)
        .field("ObjAnim", &ListaRA::ObjAnim)
        .field("StrAnimacao", &ListaRA::StrAnimacao)
        .field("NaoVoltarIdle", &ListaRA::NaoVoltarIdle)
        .field("AudioObj", &ListaRA::AudioObj)
        .field("AtivarScript", &ListaRA::AtivarScript)
        .field("Animation", &ListaRA::Animation)
        .field("ObjAnimation", &ListaRA::ObjAnimation);
}

static const engine::Registration<GameRAClick> registration("GameRAClick", [](engine::TypeBuilder<GameRAClick>& t) {
    t.field("NumDidatico", &GameRAClick::NumDidatico)
        .field("NumDidaticoRA", &GameRAClick::NumDidaticoRA)
        .field("CanvasRecompensa", &GameRAClick::CanvasRecompensa)
        .field("CanvasLoading", &GameRAClick::CanvasLoading)
        .field("SomErro", &GameRAClick::SomErro)
        .field("SomAcerto", &GameRAClick::SomAcerto)
        .field("Tempo", &GameRAClick::Tempo)
        .field("CanvasTitulo", &GameRAClick::CanvasTitulo)
        .field("Efeito", &GameRAClick::Efeito)
        .field("Lista", &GameRAClick::Lista);
    t.op("VerificaAcerto", &GameRAClick::VerificaAcerto)
        .op("Fechar", &GameRAClick::Fechar)
        .op("Ajuda", &GameRAClick::Ajuda)
        .op("RepeteSom", &GameRAClick::RepeteSom);
});

namespace {

// Logs a missing component and returns null, so a caller skips that one part and the rest of the
// round still runs.
template <typename T>
T* componente(engine::SceneObject& obj, const char* tipo) {
    T* c = obj.getComponent<T>();
    if (!c) engine::Log::error(engine::concat("GameRAClick: \"", obj.path(), "\" não tem ", tipo));
    return c;
}

} // namespace

void GameRAClick::start() {
    engine::CameraDevices::requestPermission();
    // The hook is a plain static function with no instance attached; MsgErroCamera looks the game
    // up itself, and onDestroy removes the hook.
    engine::ArCameraController::setNoCameraHook(&GameRAClick::MsgErroCamera);
    // The shuffle works on indices and leaves Lista in its editor order: with sortRodada {2,0,1},
    // the first prompt is that of Lista[2].
    sortRodada.resize(Lista.size());
    std::iota(sortRodada.begin(), sortRodada.end(), 0);
    Randomizar::randomizaNumero(sortRodada);
    rodada = 0;
    // Taps wait for the end of the first prompt, as in every later round, whatever an earlier
    // AR scene left in the class-level flag.
    LiberaClique = false;
    if (Lista.empty()) {
        engine::Log::error("GameRAClick: a Lista não tem rodadas");
        return;
    }
    // Has to come before the log and the first prompt, since it may replace both the order and the
    // round chosen above.
    if (const engine::Scene* cena = object().scene())
        if (auto andamento = CenaSemCamera::retoma(cena->name(), Lista.size(), "GameRAClick")) retomaDe(*andamento);
    std::string ordem;
    for (int k : sortRodada) ordem += (ordem.empty() ? "" : ", ") + Lista[static_cast<std::size_t>(k)].StrObj;
    engine::Log::info(engine::concat("GameRAClick: rodadas ", ordem));
    // No round is in play when the hand-over had them all answered; the reward then shows at once.
    if (const ListaRA* r = rodadaEmJogo())
        startSequence(primeiraRodada(r->Audio));
    else
        ObjetoDaCena::ativa(CanvasRecompensa, true, "GameRAClick", "CanvasRecompensa");
}

void GameRAClick::retomaDe(const CenaSemCamera::Andamento& andamento) {
    sortRodada = andamento.ordem;
    rodada = andamento.rodada;
    engine::Log::info(engine::concat("GameRAClick: segue da cena com câmera na rodada ", rodada + 1, " de ", Lista.size()));
    // What a right tap leaves behind stays so: the round's shown object, a held last pose.
    for (int k = 0; k < rodada; ++k) {
        // With order {2,0,1} and rodada 2, Lista[2] and Lista[0] are restored here and Lista[1] is
        // asked next.
        const ListaRA& r = Lista[static_cast<std::size_t>(sortRodada[static_cast<std::size_t>(k)])];
        if (engine::SceneObject* mostrado = r.Obj.get()) mostrado->setActive(true);
        // A round that went back to idle left no pose to restore.
        if (r.StrAnimacao.empty() || !r.NaoVoltarIdle) continue;
        // There is no tapped object to refer to in this scene, but a right answer is by definition
        // the object named StrObj, so the name is enough.
        engine::SceneObject* obj = engine::find(r.StrObj);
        if (auto* a = obj ? componente<engine::Animator>(*obj, "Animator") : nullptr) {
            a->setEnabled(false);
            a->play(r.StrAnimacao, 0, 1);
        }
    }
}

// Taps stay blocked during the wait for the picture, because only the end of tocarAudio opens
// them.
engine::Sequence GameRAClick::primeiraRodada(engine::AssetRef<engine::AudioClip> audio) {
    co_await engine::waitUntil([] { return CenaSemCamera::cameraPronta(); });
    co_await tocarAudio(std::move(audio));
}

// Left in place, the hook would still be called in a later scene, where there may be no game to
// find.
void GameRAClick::onDestroy() { engine::ArCameraController::setNoCameraHook(nullptr); }

const ListaRA* GameRAClick::rodadaEmJogo() const {
    if (rodada < 0 || rodada >= static_cast<int>(sortRodada.size())) return nullptr;
    const int k = sortRodada[static_cast<std::size_t>(rodada)];
    if (k < 0 || k >= static_cast<int>(Lista.size())) return nullptr;
    return &Lista[static_cast<std::size_t>(k)];
}

// Callers use the result as the number of seconds to wait for the clip.
float GameRAClick::toca(const engine::AssetRef<engine::AudioClip>& som, const char* campo) {
    return tocaUmaVez(*this, som, "GameRAClick", campo);
}

// A prompt can still be sounding when a tap is judged. Its end must not open taps in the middle of
// that verdict; the verdict's own sequence leads to their opening later.
void GameRAClick::liberaSeLivre() {
    if (!julgando_) LiberaClique = true;
}

// The clip is taken by value because the sequence outlives the call that starts it, and a
// reference could dangle across the waits.
engine::Sequence GameRAClick::tocarAudio(engine::AssetRef<engine::AudioClip> audio) {
    co_await engine::waitSeconds(0.5f);
    engine::Log::info(engine::concat("GameRAClick: rodada ", rodada, " pede ", audio.path));
    co_await engine::waitSeconds(toca(audio, "Audio"));
    liberaSeLivre();
}

void GameRAClick::RepeteSom() {
    const ListaRA* r = rodadaEmJogo();
    if (!LiberaClique || julgando_ || !r) return;
    // Closed before the clip starts, so a second press during the repeat is turned away and
    // prompts do not overlap.
    LiberaClique = false;
    startSequence(repeteSom(r->Audio));
}

engine::Sequence GameRAClick::repeteSom(engine::AssetRef<engine::AudioClip> audio) {
    co_await engine::waitSeconds(toca(audio, "Audio"));
    liberaSeLivre();
}

void GameRAClick::Ajuda() {
    if (!ObjetoDaCena::existe(CanvasTitulo, "GameRAClick", "CanvasTitulo")) return;
    CanvasTitulo->setActive(!CanvasTitulo->activeSelf());
}

void GameRAClick::Fechar() {
    UteisDidaticos::NumJogoMenu = NumDidatico;
    LiberaClique = false;
    engine::SceneObject* tela = CanvasLoading.get();
    auto* loading = tela ? tela->getComponent<Loading>() : nullptr;
    if (!loading) {
        engine::Log::error("GameRAClick.Fechar: sem CanvasLoading com Loading; nada carrega");
        return;
    }
    // Loading gets its destination before the screen that carries it is activated.
    loading->Cena = "Didaticos";
    tela->setActive(true);
}

// Judges one tap on the current round. Taps with no round in play, during a verdict or while
// leaving for the twin are dropped. LiberaClique is not tested here, so a caller that wants taps
// held back during a prompt tests it first.
void GameRAClick::VerificaAcerto(engine::SceneObject* obj) {
    if (!obj) {
        engine::Log::error("GameRAClick.VerificaAcerto: sem objeto");
        return;
    }
    const ListaRA* r = rodadaEmJogo();
    if (!r) {
        engine::Log::info(engine::concat("GameRAClick: nenhuma rodada em jogo, toque em ", obj->name(), " ignorado"));
        return;
    }
    if (julgando_) {
        engine::Log::info(engine::concat("GameRAClick: rodada já em julgamento, toque em ", obj->name(), " ignorado"));
        return;
    }
    if (saindo_) return;  // the twin takes this round
    LiberaClique = false;
    // Saved before comecaRodada starts anything that might move the object; desfazRodada uses it
    // to put the object back.
    posInicial = obj->localPosition();
    engine::Log::info(engine::concat("OBJ > ", obj->name(), " RESP: ", r->StrObj));
    // Set before either sequence starts, so that a prompt ending from now on finds the verdict
    // running.
    julgando_ = true;
    // The match is by exact name, so any object called StrObj is a right answer.
    if (obj->name() != r->StrObj) {
        startSequence(tocarSomErro());
        return;
    }
    if (engine::SceneObject* efeito = Efeito.get()) {
        efeito->setPosition(obj->position());
        efeito->setActive(true);
    } else {
        ObjetoDaCena::avisaVazio("GameRAClick", "Efeito");
    }
    // Set only on a right tap. Besides telling tempoProxRodada what to undo, it lets MsgErroCamera
    // tell a right verdict from a wrong one.
    guardaObj = *obj;
    // The clip's length is ignored here: Tempo alone decides how long the right answer stays on
    // show.
    toca(SomAcerto, "SomAcerto");
    comecaRodada(*r, *obj);
    startSequence(tempoProxRodada());
}

// The settings of a round are independent and several may apply at once. Most act on the tapped
// object, while ObjAnim and Obj are references of their own.
void GameRAClick::comecaRodada(const ListaRA& r, engine::SceneObject& obj) {
    if (r.Animator)
        if (auto* a = componente<engine::Animator>(obj, "Animator")) a->setEnabled(true);
    if (r.Animation)
        if (auto* a = componente<engine::LegacyAnimation>(obj, "LegacyAnimation")) a->setEnabled(true);
    if (engine::Animator* extra = r.ObjAnim.get()) extra->setBool("Action", true);
    if (!r.StrAnimacao.empty())
        if (auto* a = componente<engine::Animator>(obj, "Animator")) {
            a->setBool(r.StrAnimacao, true);
            a->setEnabled(true);
        }
    if (r.AudioObj)
        if (auto* fonte = componente<engine::AudioSource>(obj, "AudioSource")) fonte->setEnabled(true);
    if (engine::SceneObject* mostrado = r.Obj.get()) mostrado->setActive(true);
    if (r.AtivarScript) {
        engine::SceneObject* alvo = engine::find(r.StrObj);
        if (auto* nix = alvo ? componente<NixTween>(*alvo, "NixTween") : nullptr) nix->setEnabled(true);
    }
}

// rodada does not change, so the same object remains the answer. With an error sound of 1 second
// and a prompt of 3, taps open again after 4.
engine::Sequence GameRAClick::tocarSomErro() {
    co_await engine::waitSeconds(toca(SomErro, "SomErro"));
    if (const ListaRA* r = rodadaEmJogo()) co_await engine::waitSeconds(toca(r->Audio, "Audio"));
    julgando_ = false;
    LiberaClique = true;
}

engine::Sequence GameRAClick::tempoProxRodada() {
    // Copies of the tapped object and the round, taken before the wait so they can be compared
    // with the members after it.
    const engine::ObjectRef tocado = guardaObj;
    const int minhaRodada = rodada;
    co_await engine::waitSeconds(Tempo);
    // The round this verdict belongs to must still be the one in play, with its object.
    if (rodada != minhaRodada || guardaObj != tocado.get()) {
        engine::Log::error("GameRAClick.tempoProxRodada: a rodada mudou durante o julgamento; nada é desfeito");
        co_return;
    }
    if (engine::SceneObject* efeito = Efeito.get()) efeito->setActive(false);
    const ListaRA* r = rodadaEmJogo();
    if (engine::SceneObject* obj = tocado.get(); obj && r)
        desfazRodada(*r, *obj);
    else
        engine::Log::warning("GameRAClick.tempoProxRodada: o objeto tocado já não existe");
    // Cleared together with the verdict, so that a later wrong tap is not counted as right by
    // MsgErroCamera.
    guardaObj.reset();
    ++rodada;
    // Must fall before the next prompt ends, or liberaSeLivre would keep taps closed. LiberaClique
    // itself stays false until then.
    julgando_ = false;
    // After the last of 3 rounds rodada goes from 2 to 3, rodadaEmJogo returns null and the reward
    // below is shown.
    if (const ListaRA* proxima = rodadaEmJogo()) {
        startSequence(tocarAudio(proxima->Audio));
        co_return;
    }
    // Taps stay blocked after the last round.
    ObjetoDaCena::ativa(CanvasRecompensa, true, "GameRAClick", "CanvasRecompensa");
}

// Undoes only part of comecaRodada: the shown Obj stays visible and a legacy animation stays
// enabled.
void GameRAClick::desfazRodada(const ListaRA& r, engine::SceneObject& obj) {
    // The tapped object is put back only in rounds that show another object; in the others it
    // stays where its animation left it.
    if (r.Obj) obj.setLocalPosition(posInicial);
    if (!r.StrAnimacao.empty())
        if (auto* a = componente<engine::Animator>(obj, "Animator")) {
            if (r.NaoVoltarIdle) {
                // Disabled, the animator keeps the pose play() gives it: the animation's end.
                a->setEnabled(false);
                a->play(r.StrAnimacao, 0, 1);
            } else {
                a->setBool(r.StrAnimacao, false);
                a->setBool("Idle", true);
            }
        }
    if (engine::Animator* extra = r.ObjAnim.get()) extra->setBool("Action", false);
    if (r.AudioObj)
        if (auto* fonte = componente<engine::AudioSource>(obj, "AudioSource")) fonte->setEnabled(false);
    if (r.AtivarScript)
        if (auto* nix = componente<NixTween>(obj, "NixTween")) nix->setEnabled(false);
}

// Gives way to the twin scene. The twin and the Loading component are both confirmed before
// anything is changed, so when either is missing the activity carries on here as it was.
void GameRAClick::MsgErroCamera() {
    if (!engine::World::exists()) return;
    auto* jogo = engine::findObjectOfType<GameRAClick>();
    if (!jogo) {
        engine::Log::error("GameRAClick.MsgErroCamera: a cena não tem GameRAClick");
        return;
    }
    // A right tap on the last round: the reward is on its way and needs no camera.
    const int respondidas = jogo->rodada + (jogo->julgando_ && jogo->guardaObj ? 1 : 0);
    // On the third of 3 rounds, a right tap under judgement gives 2 + 1 = 3 and the scene stays
    // for its reward. A wrong tap leaves guardaObj empty, the count is 2, and the twin takes over.
    if (respondidas >= static_cast<int>(jogo->sortRodada.size())) {
        engine::Log::info("GameRAClick: sem câmera, mas a atividade terminou; fica a recompensa");
        return;
    }
    const engine::Scene* cena = jogo->object().scene();
    const std::string atual = cena ? cena->name() : engine::Scenes::activeName();
    const auto gemea = CenaSemCamera::gemea(atual, "GameRAClick.MsgErroCamera");
    if (!gemea) return;
    const std::string& destino = *gemea;
    engine::SceneObject* tela = jogo->CanvasLoading.get();
    auto* loading = tela ? tela->getComponent<Loading>() : nullptr;
    if (!loading) {
        engine::Log::error("GameRAClick.MsgErroCamera: sem CanvasLoading com Loading; nada carrega");
        return;
    }
    CenaSemCamera::paraMusica("GameRAClick.MsgErroCamera");
    engine::Log::info(engine::concat("GameRAClick: sem câmera, vai para ", destino));
    // No prompt under the loading screen: the twin starts its own rounds.
    jogo->stopAllSequences();
    if (auto* voz = jogo->object().getComponent<engine::AudioSource>()) voz->setEnabled(false);
    // The pending tempoProxRodada has been stopped and will not advance rodada, so the count of
    // answered rounds is stored instead. A right tap in the first round makes the twin begin at
    // index 1.
    CenaSemCamera::guarda({destino, jogo->sortRodada, respondidas});
    // Needed besides LiberaClique, which VerificaAcerto does not read: a tap arriving while the
    // loading screen opens must not start a new verdict.
    jogo->saindo_ = true;
    UteisDidaticos::NumJogoMenu = jogo->NumDidatico;
    LiberaClique = false;
    loading->Cena = destino;
    tela->setActive(true);
}

} // namespace meadow
