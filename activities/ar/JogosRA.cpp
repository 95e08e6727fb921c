/*
 * Runs one AR drag-and-place activity as a small state machine. Starting it builds a shuffled list
 * of indices into Lista, and rodada_ walks along that list, so the current round is found through
 * both. Each round waits for the camera, speaks its prompt with dragging shut, then opens
 * dragging; VerificaAcerto judges a name and ProxRodada moves on or shows the reward.
 * PodeArrastar, colocando_ and saindo_ together decide whether dragging may open. Leaving, by
 * button or for lack of a camera, sets saindo_, after which no further round starts.
 */
#include "activities/ar/JogosRA.h"

#include <numeric>

#include "activities/ar/CenaSemCamera.h"
#include "activities/ar/DragDrop3D.h"
#include "activities/host/LoadingDidatico.h"
#include "activities/host/Randomizar.h"
#include "activities/host/UteisDidaticos.h"
#include "engine/ar/ArCameraController.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/CameraDevices.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Button.h"
#include "navigation/Loading.h"
#include "shell/ObjetoDaCena.h"
#include "shell/TocaUmaVez.h"

namespace meadow {

void InfoRA::describe(engine::RecordBuilder<InfoRA>& r) {
    r.field("NomeObjeto", &InfoRA::NomeObjeto)
        .field("Audio", &InfoRA::Audio)
        .field("ColisorCerto", &InfoRA::ColisorCerto)
        .field("Objeto", &InfoRA::Objeto)
        .field("Animator", &InfoRA::Animator)
        .field("Animation", &InfoRA::Animation);
}

static const engine::Registration<JogosRA> registration("JogosRA", [](engine::TypeBuilder<JogosRA>& t) {
    t.field("NumJogo", &JogosRA::NumJogo)
        .field("NumJogoDidatico", &JogosRA::NumJogoDidatico)
        .field("Lista", &JogosRA::Lista)
        .field("PodeArrastar", &JogosRA::PodeArrastar)
        .field("TelaLoad", &JogosRA::TelaLoad)
        .field("CanvasTitulo", &JogosRA::CanvasTitulo)
        .field("CanvasRecompensa", &JogosRA::CanvasRecompensa)
        .field("Efeito", &JogosRA::Efeito)
        .field("ColisorPadrao", &JogosRA::ColisorPadrao)
        .field("AnimacaoAnimator", &JogosRA::AnimacaoAnimator)
        .field("AnimacaoAnimation", &JogosRA::AnimacaoAnimation);
    t.op("ProxRodada", &JogosRA::ProxRodada)
        .op("tocarAudio", &JogosRA::tocarAudio)
        .op("ajuda", &JogosRA::ajuda)
        .op("voltar", &JogosRA::voltar)
        .op("AtivaColisores", &JogosRA::AtivaColisores)
        .op("AtivaObj", &JogosRA::AtivaObj);
});

namespace {

constexpr const char* kQuem = "JogosRA";

// The path is stored on the reference even when loading fails, so an empty clip still tells which
// sound it stood for. The caller gets that empty reference and start() carries on.
engine::AssetRef<engine::AudioClip> carrega(const char* caminho) {
    engine::AssetRef<engine::AudioClip> clip(engine::Resources::load<engine::AudioClip>(caminho));
    clip.path = caminho;
    if (!clip) engine::Log::error(engine::concat("JogosRA: sem o som ", caminho));
    return clip;
}

// The Loading of the loading screen, or nullptr with a log line.
Loading* loadingDe(const engine::ObjectRef& tela, const char* quem) {
    engine::SceneObject* o = tela.get();
    Loading* loading = o ? o->getComponent<Loading>() : nullptr;
    if (!loading) engine::Log::error(engine::concat(quem, ": sem TelaLoad com Loading; nada carrega"));
    return loading;
}

} // namespace

void JogosRA::start() {
    // The camera permission is asked here too: a drag-and-place scene has no tap-to-answer
    // component to ask it. Its answer is not awaited; no input calls the hook below.
    engine::CameraDevices::requestPermission();
    // The lambda captures nothing: MsgErroCamera looks up the component when it is called, so the
    // hook holds no pointer to this object. onDestroy clears it.
    engine::ArCameraController::setNoCameraHook([] { JogosRA::MsgErroCamera(); });

    btnFechar = engine::find("BtnFechar");
    btnSom = engine::find("BtnSom");
    btnAjuda = engine::find("BtnAjuda");
    audioAcerto = carrega("Audios/SomAcertoRA");
    audioErro = carrega("Audios/SomErroRA");

    // Only the indices are shuffled; Lista keeps its order. With three records the result may be
    // 2, 0, 1, and the first round then plays Lista[2].
    sortRodada_.resize(Lista.size());
    std::iota(sortRodada_.begin(), sortRodada_.end(), 0);
    Randomizar::randomizaNumero(sortRodada_);
    rodada_ = 0;
    if (Lista.empty()) engine::Log::error("JogosRA: a lista de rodadas está vazia; não há o que jogar");
    if (const engine::Scene* cena = object().scene())
        if (auto andamento = CenaSemCamera::retoma(cena->name(), Lista.size(), kQuem)) retomaDe(*andamento);

    ligaBotao(btnFechar.get(), "BtnFechar", &JogosRA::voltar);
    ligaBotao(btnSom.get(), "BtnSom", &JogosRA::tocarAudio);
    ligaBotao(btnAjuda.get(), "BtnAjuda", &JogosRA::ajuda);
    if (engine::SceneObject* titulo = CanvasTitulo.get()) {
        for (const auto& filho : titulo->children())
            if (filho->name() == "BtnFecharAjuda") {
                // This button shares ajuda with BtnAjuda because ajuda toggles the canvas: the
                // same call that opens it closes it.
                ligaBotao(filho.get(), "BtnFecharAjuda", &JogosRA::ajuda);
                btnFecharAjuda = filho.get();
            }
        if (!btnFecharAjuda) engine::Log::warning("JogosRA: CanvasTitulo não tem BtnFecharAjuda");
    } else {
        ObjetoDaCena::avisaVazio(kQuem, "CanvasTitulo");
    }
    // Must come after retomaDe, so that the first prompt belongs to the resumed round. With an
    // empty or finished list the sequence finds no round and ends silently.
    startSequence(TempoAudio());
}

void JogosRA::retomaDe(const CenaSemCamera::Andamento& andamento) {
    // The saved order replaces the fresh shuffle, since the round number means nothing without it.
    // With order 2, 0, 1 and round 2, the animals of Lista[2] and Lista[0] are put in place and
    // Lista[1] is asked next.
    sortRodada_ = andamento.ordem;
    rodada_ = andamento.rodada;
    engine::Log::info(engine::concat("JogosRA: segue da cena com câmera na rodada ", rodada_ + 1, " de ", Lista.size()));
    // The animals placed there stand in their places here.
    for (int k = 0; k < rodada_; ++k) {
        const std::string& nome = Lista[static_cast<std::size_t>(sortRodada_[static_cast<std::size_t>(k)])].NomeObjeto;
        DragDrop3D* arrasto = nullptr;
        for (DragDrop3D* d : engine::World::current().findObjectsOfType<DragDrop3D>(true))
            if (d->object().name() == nome) arrasto = d;
        if (arrasto)
            arrasto->jaColocado();
        else
            engine::Log::error(engine::concat("JogosRA: não há ", nome, " para pôr no lugar"));
    }
    // ProxRodada returns early once the activity is over and would not open the reward, so a
    // resume past the last round opens it here.
    if (terminou()) {
        PodeArrastar = false;
        ObjetoDaCena::ativa(CanvasRecompensa, true, kQuem, "CanvasRecompensa");
    }
}

void JogosRA::onDestroy() { engine::ArCameraController::setNoCameraHook(nullptr); }

// A null object and an object without a Button end the same way: a log line and no listener, while
// the other buttons still get theirs.
void JogosRA::ligaBotao(engine::SceneObject* botao, const char* nome, void (JogosRA::*acao)()) {
    auto* b = botao ? botao->getComponent<engine::Button>() : nullptr;
    if (!b) {
        engine::Log::error(engine::concat("JogosRA: sem o botão ", nome));
        return;
    }
    b->onClick.addListener(*this, [this, acao] { (this->*acao)(); });
}

// Both steps are range-checked: the position in the order, then the index it holds, which may come
// from saved progress. With three records, round 3 gives nullptr, which the other methods read as
// the end. The pointer goes into Lista, so it must not be kept across a change to that vector.
const InfoRA* JogosRA::rodadaAtual() const {
    if (rodada_ < 0 || rodada_ >= static_cast<int>(sortRodada_.size())) return nullptr;
    const int i = sortRodada_[static_cast<std::size_t>(rodada_)];
    if (i < 0 || i >= static_cast<int>(Lista.size())) return nullptr;
    return &Lista[static_cast<std::size_t>(i)];
}

bool JogosRA::terminou() const { return rodadaAtual() == nullptr; }

// Writes the result either way: called while an answer is being placed, it turns dragging off.
void JogosRA::liberaArrasto() { PodeArrastar = !terminou() && !saindo_ && !colocando_; }

// Compares names only, and leaves rodada_ alone: after a wrong answer the same round stands, and
// after a right one ProxRodada has to be called to advance.
bool JogosRA::VerificaAcerto(const std::string& nomeObj, const std::string& /*nomeColisor*/) {
    const InfoRA* r = rodadaAtual();
    if (!r) {
        engine::Log::info(engine::concat("JogosRA.VerificaAcerto: atividade terminada, ", nomeObj, " ignorado"));
        return false;
    }
    engine::Log::info(engine::concat("JogosRA: OBJ > ", nomeObj, " RESP: ", r->NomeObjeto));
    if (nomeObj != r->NomeObjeto) {
        tocaUmaVez(*this, audioErro, kQuem, "audioErro");
        return false;
    }
    tocaUmaVez(*this, audioAcerto, kQuem, "audioAcerto");
    AnimacaoAnimator = r->Animator;
    // The animator takes precedence: a record with both flags set yields AnimacaoAnimator true and
    // AnimacaoAnimation false.
    AnimacaoAnimation = !r->Animator && r->Animation;
    ObjetoDaCena::ativa(Efeito, true, kQuem, "Efeito");
    return true;
}

void JogosRA::ProxRodada() {
    ObjetoDaCena::ativa(Efeito, false, kQuem, "Efeito");
    // Cleared before the early returns and before the next prompt; left set, it would make
    // liberaArrasto keep dragging off when that prompt ends.
    colocando_ = false;
    if (saindo_) return;  // the next round is the twin's, or nobody's
    if (terminou()) return;  // the reward already shows
    ++rodada_;
    if (!terminou()) {
        startSequence(TempoAudio());
        return;
    }
    PodeArrastar = false;
    ObjetoDaCena::ativa(CanvasRecompensa, true, kQuem, "CanvasRecompensa");
}

void JogosRA::mostraEfeitoEm(const engine::SceneObject& obj) {
    if (engine::SceneObject* efeito = Efeito.get()) efeito->setPosition(obj.position());
}

void JogosRA::tocarAudio() {
    if (bloqueiaClique) return;
    const InfoRA* r = rodadaAtual();
    if (!r) return;  // nothing left to replay
    // Set only once a round is known to exist, because TocarSom is what clears it. TocarSom sets
    // it for automatic prompts too, so the button does nothing while one is playing.
    bloqueiaClique = true;
    startSequence(TocarSom(r->Audio));
}

void JogosRA::ajuda() {
    if (engine::SceneObject* titulo = CanvasTitulo.get())
        titulo->setActive(!titulo->activeSelf());
    else
        ObjetoDaCena::avisaVazio(kQuem, "CanvasTitulo");
}

void JogosRA::voltar() {
    // Dragging is shut and saindo_ set before the loader is looked up, so a prompt still playing
    // cannot reopen dragging when it ends.
    PodeArrastar = false;
    saindo_ = true;
    UteisDidaticos::NumJogoMenu = NumJogoDidatico;
    LoadingDidatico::Menu = false;
    Loading* loading = loadingDe(TelaLoad, "JogosRA.voltar");
    if (!loading) return;
    loading->Cena = "Didaticos";
    TelaLoad->setActive(true);
}

engine::Sequence JogosRA::AtivaColisores(bool ativa) {
    // The flag changes at once, the drop area only 0.2 seconds later, so the two disagree for that
    // moment.
    if (auto* arrasto = engine::findObjectOfType<DragDrop3D>()) arrasto->ColiAtivados = ativa;
    co_await engine::waitSeconds(0.2f);
    ObjetoDaCena::ativa(ColisorPadrao, ativa, kQuem, "ColisorPadrao");
}

void JogosRA::AtivaObj(bool ativa) {
    for (const InfoRA& r : Lista)
        if (engine::SceneObject* o = r.Objeto.get()) o->setActive(ativa);
}

engine::Sequence JogosRA::TempoAudio() {
    co_await engine::waitUntil([] { return CenaSemCamera::cameraPronta(); });
    co_await engine::waitSeconds(1.0f);
    // The round is read after the waits because the state may change meanwhile: if the pupil
    // closes the activity during that second, no prompt is spoken.
    const InfoRA* r = rodadaAtual();
    if (!r || saindo_) co_return;
    engine::Log::info(engine::concat("JogosRA: rodada ", rodada_ + 1, " de ", Lista.size(), ": ", r->NomeObjeto));
    co_await TocarSom(r->Audio);
}

// The clip is taken by value so that the sequence owns its copy while suspended. If the sequence
// is stopped during the wait, the last two lines do not run and both dragging and the repeat
// button stay blocked.
engine::Sequence JogosRA::TocarSom(engine::AssetRef<engine::AudioClip> audio) {
    bloqueiaClique = true;
    PodeArrastar = false;
    const float duracao = tocaUmaVez(*this, audio, kQuem, "Lista.Audio");
    co_await engine::waitSeconds(duracao);
    liberaArrasto();
    bloqueiaClique = false;
}

void JogosRA::MsgErroCamera() {
    auto* jogo = engine::findObjectOfType<JogosRA>();
    if (!jogo) {
        engine::Log::error("JogosRA.MsgErroCamera: a cena não tem JogosRA");
        return;
    }
    // Once every round is answered the reward is shown or on its way: it needs no camera.
    const int respondidas = jogo->rodada_ + (jogo->colocando_ ? 1 : 0);
    // An answer still being placed counts as given: with three rounds, rodada_ 2 and colocando_
    // true make 3, so the scene stays for its reward. An empty list also stops here.
    if (respondidas >= static_cast<int>(jogo->sortRodada_.size())) {
        engine::Log::info("JogosRA: sem câmera, mas a atividade terminou; fica a recompensa");
        return;
    }
    const engine::Scene* cena = jogo->object().scene();
    const auto gemea = CenaSemCamera::gemea(cena ? cena->name() : engine::Scenes::activeName(), "JogosRA.MsgErroCamera");
    // Checked before any state changes, so a scene without a twin keeps running as it was.
    if (!gemea) return;
    CenaSemCamera::paraMusica("JogosRA.MsgErroCamera");
    jogo->PodeArrastar = false;
    jogo->saindo_ = true;
    // Nothing more is said here: no prompt, no verdict, no placement that starts the next round.
    jogo->stopAllSequences();
    if (auto* voz = jogo->object().getComponent<engine::AudioSource>()) voz->setEnabled(false);
    // Saves the answered count rather than rodada_: with four rounds, rodada_ 1 and a placement
    // under way, 2 is stored, and the twin places both animals and asks the third.
    CenaSemCamera::guarda({*gemea, jogo->sortRodada_, respondidas});
    UteisDidaticos::NumJogoMenu = jogo->NumJogoDidatico;
    Loading* loading = loadingDe(jogo->TelaLoad, "JogosRA.MsgErroCamera");
    if (!loading) return;
    engine::Log::info(engine::concat("JogosRA: sem câmera, abrindo ", *gemea));
    loading->Cena = *gemea;
    jogo->TelaLoad->setActive(true);
}

} // namespace meadow
