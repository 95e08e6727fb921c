/*
 * Fills the reward panel and carries out its buttons, in two modes chosen by RA. With RA set, the
 * pictures come from this component's own fields and the activity number from an AR component
 * looked up by name; otherwise the pictures come from the host's InfosMenu record at NumJogoMenu.
 * To leave the scene, a handler writes the target into the Loading component of TelaLoad, sets
 * static flags for the next scene, and activates TelaLoad last. Moving to a neighbouring activity
 * stays in the scene and is handed to UteisDidaticos::MudaJogo.
 */
#include "activities/host/Recompensa.h"

#include <optional>

#include "activities/host/ComponentePorNome.h"
#include "activities/host/LoadingDidatico.h"
#include "activities/host/UteisDidaticos.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "navigation/Loading.h"
#include "shell/controleGeral.h"

namespace meadow {

static const engine::Registration<Recompensa> registration("Recompensa", [](engine::TypeBuilder<Recompensa>& t) {
    t.field("BoxScore", &Recompensa::BoxScore)
        .field("BoxRecompensa", &Recompensa::BoxRecompensa)
        .field("TelaLoad", &Recompensa::TelaLoad)
        .field("ImgPintar", &Recompensa::ImgPintar)
        .field("ImgAlbum", &Recompensa::ImgAlbum)
        .field("ObjImgPintar", &Recompensa::ObjImgPintar)
        .field("ObjImgAlbum", &Recompensa::ObjImgAlbum)
        .field("RA", &Recompensa::RA);
    t.op("AtivaScore", &Recompensa::AtivaScore)
        .op("Voltar", &Recompensa::Voltar)
        .op("ProximoJogo", &Recompensa::ProximoJogo)
        .op("voltarRA", &Recompensa::voltarRA)
        .op("MudaJogo", &Recompensa::MudaJogo);
});

namespace {

// The texture goes in before the native size is asked for, because that size belongs to the
// picture being shown. An empty handle is skipped without a log line.
void mostra(const engine::Ref<engine::RawImage>& onde, const engine::AssetRef<engine::Texture>& figura) {
    auto* imagem = onde.get();
    if (!imagem) return;
    imagem->texture = figura;
    imagem->setNativeSize();
}

void ativa(const engine::ObjectRef& objeto, bool ativo) {
    if (auto* o = objeto.get()) o->setActive(ativo);
}

// The AR activities and the names of their AR number and of their 2D activity's index.
struct AtividadeRA {
    const char* tipo;
    const char* numeroRA;
    const char* numeroDidatico;
};
constexpr AtividadeRA kAtividadesRA[] = {{"GameRAClick", "NumDidaticoRA", "NumDidatico"},
                                         {"JogosRA", "NumJogo", "NumJogoDidatico"}};

// One of the numbers of the scene's AR activity (tap-to-answer or drag-and-place); empty with a
// log line when the scene has neither.
std::optional<int> numeroDaAtividadeRA(bool didatico) {
    // The first type found ends the search, so in a scene with both, GameRAClick wins over
    // JogosRA.
    for (const AtividadeRA& a : kAtividadesRA)
        if (engine::Component* atividade = ComponentePorNome::encontra(a.tipo))
            return ComponentePorNome::leInt(*atividade, didatico ? a.numeroDidatico : a.numeroRA);
    engine::Log::error(engine::concat("Recompensa: a cena não tem GameRAClick nem JogosRA para ler ",
                                      didatico ? "o número da atividade" : "o número RA"));
    return std::nullopt;
}

} // namespace

void Recompensa::start() {
    if (RA) {
        mostra(ObjImgPintar, ImgPintar);
        mostra(ObjImgAlbum, ImgAlbum);
        // Completion is recorded by the panel starting, not by a button. Without an AR component
        // the pictures still show, but nothing is recorded.
        if (auto numero = numeroDaAtividadeRA(false)) controleGeral::completouDidaticoRA(*numero);
        return;
    }
    auto* host = engine::findObjectOfType<UteisDidaticos>();
    // A zero-based index into InfosMenu: with ten records, 0 to 9 pass and 10 is refused, which
    // leaves both images as the scene set them.
    const int i = UteisDidaticos::NumJogoMenu;
    if (!host || i < 0 || i >= static_cast<int>(host->InfosMenu.size())) {
        engine::Log::error(engine::concat("Recompensa: sem registro de atividade ", i, " no UteisDidaticos"));
        return;
    }
    const InfosMenuDidatico& r = host->InfosMenu[static_cast<std::size_t>(i)];
    mostra(ObjImgAlbum, r.ImgAlbum);
    mostra(ObjImgPintar, r.ImgRecompensa);
}

void Recompensa::AtivaScore() {
    ativa(BoxRecompensa, false);
    ativa(BoxScore, true);
}

void Recompensa::Voltar(bool voltar) {
    // Checked before any static is written, so a press that cannot load anything leaves no flag
    // behind for a later scene.
    Loading* loading = telaLoad("Voltar");
    if (!loading) return;
    if (voltar) {
        // TelaLoad keeps its own scene, the loading scene that leads on to the activity menu;
        // the menu sets NumJogoMenu again when the pupil chooses.
        LoadingDidatico::Menu = true;
        UteisDidaticos::NumJogoMenu = 1;
    } else if (!RA) {
        loading->Cena = engine::Scenes::activeName();
    } else {
        // Through the loading scene back into this AR scene.
        LoadingDidatico::CenaRA = true;
        LoadingDidatico::StrCenaRA = engine::Scenes::activeName();
        loading->Cena = "LoadingJogos";
    }
    // Shown last, so that Loading finds its final Cena and the flags already in place when it
    // becomes active.
    TelaLoad->setActive(true);
}

// In an AR scene avanca has no effect: both directions lead back to the 2D activity.
void Recompensa::ProximoJogo(bool avanca) {
    if (RA)
        voltarRA();
    else
        startSequence(MudaJogo(avanca));
}

void Recompensa::voltarRA() {
    Loading* loading = telaLoad("voltarRA");
    if (!loading) return;
    // Without the AR activity the host still opens, on the activity it last had.
    if (auto numero = numeroDaAtividadeRA(true)) UteisDidaticos::NumJogoMenu = *numero;
    LoadingDidatico::Menu = false;
    loading->Cena = "Didaticos";
    TelaLoad->setActive(true);
}

engine::Sequence Recompensa::MudaJogo(bool avancar) {
    if (auto* canvas = engine::find("CanvasRecompensa")) canvas->setActive(false);
    // The boxes are put back to their opening state, so the next finished activity starts with the
    // pictures and not with the score.
    ativa(BoxRecompensa, true);
    ativa(BoxScore, false);
    // Hiding the canvas also deactivates this object if it sits below it, so the check has to come
    // after the hiding.
    if (!object().activeInHierarchy()) {
        engine::Log::error("Recompensa: o objeto está dentro de \"CanvasRecompensa\"; a troca de atividade não acontece");
        co_return;
    }
    co_await engine::waitSeconds(0.1f);
    // The slide runs as a sequence of this component, not of the host, and so can outlast the
    // host; the host's MudaJogo checks for that after each wait.
    if (auto* host = engine::findObjectOfType<UteisDidaticos>())
        startSequence(host->MudaJogo(avancar));
    else
        engine::Log::error("Recompensa: a cena não tem UteisDidaticos");
}

Loading* Recompensa::telaLoad(const char* quem) const {
    engine::SceneObject* tela = TelaLoad.get();
    Loading* loading = tela ? tela->getComponent<Loading>() : nullptr;
    if (!loading) engine::Log::error(engine::concat("Recompensa.", quem, ": sem TelaLoad com Loading; nada carrega"));
    return loading;
}

} // namespace meadow
