/*
 * Drives the menu screen from button click to panel or scene change. start connects the four main
 * buttons in code, while other handlers are registered as named ops. Most handlers show or hide a
 * panel; CarregaCena opens a scene by writing its name into the Loading component of TelaLoading
 * and showing that screen, and ChamaMenuDidatico asks for its scene directly. The music setting
 * lives in controleGeral and is mirrored in a preference per user, which start reads to switch the
 * menu's own audio source. Delayed steps run as sequences, so no handler blocks.
 */
#include "navigation/menuPrincipal.h"

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "navigation/DestinoJogos.h"
#include "gallery/Galeria.h"
#include "navigation/Loading.h"
#include "shell/Mensagem.h"
#include "shell/NomesPlayerPrefs.h"
#include "shell/ObjetoDaCena.h"
#include "shell/RegistroProgresso.h"
#include "shell/controleGeral.h"

namespace meadow {

static const engine::Registration<menuPrincipal> registration("menuPrincipal", [](engine::TypeBuilder<menuPrincipal>& t) {
    t.field("BotoesMenu", &menuPrincipal::BotoesMenu)
        .field("TelaLoading", &menuPrincipal::TelaLoading)
        .field("TelaConfiguracoes", &menuPrincipal::TelaConfiguracoes)
        .field("TelaScoreGeral", &menuPrincipal::TelaScoreGeral)
        .field("TelaEscolheGaleriaSelfie", &menuPrincipal::TelaEscolheGaleriaSelfie)
        .field("BoxSelfieMobile", &menuPrincipal::BoxSelfieMobile)
        .field("TelaGaleria", &menuPrincipal::TelaGaleria)
        .field("checkScore", &menuPrincipal::checkScore)
        .field("PrefabManualMobile", &menuPrincipal::PrefabManualMobile)
        .field("PrefabCreditos", &menuPrincipal::PrefabCreditos);
    // clickBtGaleriaSelfie, clickBtPintar and clickBtScoreGeral are absent here because start
    // connects them itself. ChamaMenuDidatico is in both places: a button that start already
    // connects must not call the op as well, or one click would run it twice.
    t.op("ChamaMenuDidatico", &menuPrincipal::ChamaMenuDidatico)
        .op("fechaScoreGeral", &menuPrincipal::fechaScoreGeral)
        .op("clickGaleriaSelfie", &menuPrincipal::clickGaleriaSelfie)
        .op("fechaTelaGaleriaSelfie", &menuPrincipal::fechaTelaGaleriaSelfie)
        .op("clickFechaGaleria", &menuPrincipal::clickFechaGaleria)
        .op("clickFechaImgMaiorGaleria", &menuPrincipal::clickFechaImgMaiorGaleria)
        .op("CliqueAlbum", &menuPrincipal::CliqueAlbum)
        .op("CarregaCena", &menuPrincipal::CarregaCena)
        .op("clickBtConfiguracoes", &menuPrincipal::clickBtConfiguracoes)
        .op("fechaConfiguracoes", &menuPrincipal::fechaConfiguracoes)
        .op("clickDesligaMusica", &menuPrincipal::clickDesligaMusica)
        .op("clickDesligaNotificacao", &menuPrincipal::clickDesligaNotificacao)
        .op("reativaMusica", &menuPrincipal::reativaMusica)
        .op("clickBtLogOut", &menuPrincipal::clickBtLogOut)
        .op("clickAvaliarApp", &menuPrincipal::clickAvaliarApp)
        .op("SairProjeto", &menuPrincipal::SairProjeto)
        .op("Manual", &menuPrincipal::Manual)
        .op("Creditos", &menuPrincipal::Creditos)
        .op("MudaIdioma", &menuPrincipal::MudaIdioma)
        .op("RepeteSom", &menuPrincipal::RepeteSom);
});

namespace {

// Valid ids are 0 to 2, matching the marks "Circulo0" to "Circulo2"; another language needs its
// mark in the scene as well as a higher count.
constexpr int kIdiomas = 3;
// The menu's own pictures are decoded and drawn by then.
constexpr float kEsperaPreparaGaleria = 1.0f;

// campo has to name the same field as objeto, since it is what tells ObjetoDaCena which reference
// of the menu is meant.
void mostra(const engine::ObjectRef& objeto, bool ativo, const char* campo) {
    ObjetoDaCena::ativa(objeto, ativo, "menuPrincipal", campo);
}

// Read from the store on each call and not kept, so the keys built from it follow whichever user
// is stored at that moment.
std::string usuario() { return engine::PreferenceStore::current().getString(NomesPlayerPrefs::USUARIO); }

} // namespace

void menuPrincipal::start() {
    auto& store = engine::PreferenceStore::current();
    // Turns just "S" into "N"; any other value is left as it was.
    if (store.getString("primeiravezmenu") == "S") store.setString("primeiravezmenu", "N");
    controleGeral::Menu = true;
    // The music key ends in the user's name, so with no user stored there is nothing to look up
    // and the source keeps the state it already has.
    if (store.hasKey(NomesPlayerPrefs::USUARIO)) aplicaFonte(store.getInt("ligaDesligaMusica" + usuario()));

    // The four main buttons, in their order.
    const std::function<void()> acoes[] = {
        [this] { clickBtGaleriaSelfie(); },
        [this] { ChamaMenuDidatico(); },
        [this] { clickBtPintar(); },
        [this] { startSequence(clickBtScoreGeral()); },
    };
    // Actions and buttons are paired by index, so the order of acoes must match that of
    // BotoesMenu. A shorter list yields an empty reference for the rest: with three entries, i = 3
    // has no object, the score button is skipped and the first three still work.
    for (std::size_t i = 0; i < std::size(acoes); ++i) {
        const engine::ObjectRef objeto = i < BotoesMenu.size() ? BotoesMenu[i] : engine::ObjectRef();
        if (!ObjetoDaCena::existe(objeto, "menuPrincipal", engine::concat("BotoesMenu[", i, "]"))) continue;
        if (auto* botao = objeto->getComponent<engine::Button>())
            botao->onClick.addListener(*this, acoes[i]);
        else
            engine::Log::error(engine::concat("menuPrincipal: \"", objeto->path(), "\" não tem Button"));
    }
    // The language lasts for the run; a menu opened again shows the one chosen before.
    MudaIdioma(controleGeral::Idioma);
    startSequence(preparaGaleria());
}

// Looks the gallery up through its panel without showing it. A menu with no TelaGaleria, or one
// without a Galeria, skips the preparation and goes on.
engine::Sequence menuPrincipal::preparaGaleria() {
    co_await engine::waitSeconds(kEsperaPreparaGaleria);
    auto* tela = TelaGaleria.get();
    if (auto* galeria = tela ? tela->getComponent<Galeria>() : nullptr) galeria->PreparaPrimeiraPagina();
}

// Just the value 1 disables the source; 0, or any other number, enables it.
void menuPrincipal::aplicaFonte(int valorMusica) {
    if (auto* fonte = object().getComponent<engine::AudioSource>())
        fonte->setEnabled(valorMusica != 1);
    else
        engine::Log::warning(engine::concat("menuPrincipal: \"", object().path(), "\" não tem AudioSource"));
}

void menuPrincipal::RepeteSom() {
    engine::Ref<engine::AudioSource> fonte(object().getComponent<engine::AudioSource>());
    startSequence(controleGeral::TocarMusica("Audios/AudioMenu", fonte));
}

// First step of the gallery or selfie choice; clickGaleriaSelfie takes the answer. Both ways out
// hide TelaEscolheGaleriaSelfie and leave BoxSelfieMobile active.
void menuPrincipal::clickBtGaleriaSelfie() {
    mostra(BoxSelfieMobile, true, "BoxSelfieMobile");
    mostra(TelaEscolheGaleriaSelfie, true, "TelaEscolheGaleriaSelfie");
}

void menuPrincipal::ChamaMenuDidatico() {
    // Set before the load is requested, so the value is already in place when the new scene runs.
    DestinoJogos::Menu = true;
    engine::Scenes::loadAsync("LoadingJogos");
}

void menuPrincipal::clickBtPintar() { CarregaCena("Pintar"); }

engine::Sequence menuPrincipal::clickBtScoreGeral() {
    co_await engine::waitSeconds(0.1f);
    // The marks are refreshed right after the panel is shown, with no wait between, so the panel
    // is not left showing marks from an earlier opening.
    mostra(TelaScoreGeral, true, "TelaScoreGeral");
    AtualizaScore();
}

// A mark lights when either record has "S" at its index. With lessons "S", "N" and AR "N", "S",
// marks 0 and 1 show; mark 2 lies past the end of both records and is hidden.
void menuPrincipal::AtualizaScore() {
    auto& store = engine::PreferenceStore::current();
    const std::string u = usuario();
    const auto didaticos = RegistroProgresso::entradas(store.getString(RegistroProgresso::chave(RegistroProgresso::DIDATICOS, u)));
    const auto ra = RegistroProgresso::entradas(store.getString(RegistroProgresso::chave(RegistroProgresso::DIDATICOS_RA, u)));
    // A mark shows only an earned lesson: a missing, short or damaged record earns no star.
    const auto feito = [](const std::vector<std::string>& registro, std::size_t i) {
        return i < registro.size() && registro[i] == "S";
    };
    for (std::size_t i = 0; i < checkScore.size(); ++i) {
        if (!ObjetoDaCena::existe(checkScore[i], "menuPrincipal", engine::concat("checkScore[", i, "]"))) continue;
        checkScore[i]->setActive(feito(didaticos, i) || feito(ra, i));
    }
}

// The loading screen serves here as a brief cover while the panel closes. Its scene name is not
// touched, so escondeLoading has to take the screen away again.
void menuPrincipal::fechaScoreGeral() {
    mostra(TelaLoading, true, "TelaLoading");
    mostra(TelaScoreGeral, false, "TelaScoreGeral");
    startSequence(escondeLoading());
}

// Long before the loading screen's own wait ends, so nothing loads.
engine::Sequence menuPrincipal::escondeLoading() {
    co_await engine::waitSeconds(0.1f);
    mostra(TelaLoading, false, "TelaLoading");
}

// An idClick of 0 means the selfie scene, any other value the gallery panel. The chooser is hidden
// in both cases.
void menuPrincipal::clickGaleriaSelfie(int idClick) {
    mostra(TelaEscolheGaleriaSelfie, false, "TelaEscolheGaleriaSelfie");
    if (idClick != 0)
        mostra(TelaGaleria, true, "TelaGaleria");
    else
        CarregaCena("Selfie");
}

void menuPrincipal::fechaTelaGaleriaSelfie() { mostra(TelaEscolheGaleriaSelfie, false, "TelaEscolheGaleriaSelfie"); }

void menuPrincipal::clickFechaGaleria() { startSequence(escondeGaleria()); }

engine::Sequence menuPrincipal::escondeGaleria() {
    co_await engine::waitSeconds(0.1f);
    mostra(TelaGaleria, false, "TelaGaleria");
}

// The enlarged picture is not a field but is found by object name, so renaming "ImagemGrande" in
// the scene breaks this button.
void menuPrincipal::clickFechaImgMaiorGaleria() {
    if (auto* grande = engine::find("ImagemGrande"))
        grande->setActive(false);
    else
        engine::Log::warning("menuPrincipal: não há \"ImagemGrande\" aberta para esconder");
}

void menuPrincipal::CliqueAlbum() {
    mostra(TelaLoading, true, "TelaLoading");
    // The loading screen reads its scene name when its wait ends, so setting it now is in time.
    if (auto* tela = TelaLoading.get())
        if (auto* loading = tela->getComponent<Loading>()) loading->Cena = "PixelGame";
}

// Checks for the Loading component before changing anything: without it the loading screen would
// cover the menu with no scene to open, so the menu stays usable and the error names the scene.
void menuPrincipal::CarregaCena(const std::string& strCena) {
    engine::SceneObject* tela = TelaLoading.get();
    Loading* loading = tela ? tela->getComponent<Loading>() : nullptr;
    if (!loading) {
        engine::Log::error(engine::concat("menuPrincipal: TelaLoading não tem Loading; \"", strCena, "\" não abre"));
        return;
    }
    // The name goes in before the screen is activated, so Loading cannot start with the name of an
    // earlier destination.
    loading->Cena = strCena;
    tela->setActive(true);
}

void menuPrincipal::clickBtConfiguracoes() {
    mostra(TelaConfiguracoes, true, "TelaConfiguracoes");
    controleGeral::AtualizaConfiguracoes();
}

void menuPrincipal::fechaConfiguracoes() { mostra(TelaConfiguracoes, false, "TelaConfiguracoes"); }

void menuPrincipal::clickDesligaMusica() {
    // Must come first, because reativaMusica reads the setting back through musicaAtivada.
    controleGeral::LigaDesligaMusica();
    reativaMusica();
}

void menuPrincipal::clickDesligaNotificacao() {
    controleGeral::LigaDesligaNotificacoes();
    reativaMusica();
}

// Copies the current setting into the user's preference and applies it to the source. The stored
// value is inverted: music on is 0, music off is 1, the form start reads when the menu opens
// again.
void menuPrincipal::reativaMusica() {
    auto& store = engine::PreferenceStore::current();
    const std::string chave = "ligaDesligaMusica" + usuario();
    auto* fonte = object().getComponent<engine::AudioSource>();
    if (controleGeral::musicaAtivada()) {
        engine::Log::info("MUSICA ESTÁ ATIVADA EM CONFIGURAÇÕES");
        store.setInt(chave, 0);
        // Enabled before the loop starts: a disabled source would stay silent for a whole clip.
        aplicaFonte(0);
        // A source that is already playing is left alone, so repeated calls do not start a second
        // music sequence over the first.
        if (fonte && !fonte->isPlaying()) RepeteSom();
    } else {
        engine::Log::info("MUSICA ESTÁ DESATIVADA EM CONFIGURAÇÕES");
        store.setInt(chave, 1);
        controleGeral::pararSons();
    }
    // With music off, this is the step that disables the source; with music on, it repeats the
    // enabling above and changes nothing.
    aplicaFonte(store.getInt(chave));
}

// Logging out and quitting ask first: a logged-out child needs the password to come back.
void menuPrincipal::clickBtLogOut() { Mensagem::Pergunta(Mensagem::PERGUNTA_SAIR_CONTA, [] { controleGeral::deslogar(); }); }

void menuPrincipal::clickAvaliarApp() { controleGeral::avaliarApp(); }

void menuPrincipal::SairProjeto() { Mensagem::Pergunta(Mensagem::PERGUNTA_FECHAR, [] { controleGeral::facharAplicativo(); }); }

// True creates the manual from its template and remembers it in manual_; false destroys the
// remembered one. Closing with no manual open does nothing.
void menuPrincipal::Manual(bool instancia) {
    if (instancia) {
        if (ObjetoDaCena::existe(PrefabManualMobile, "menuPrincipal", "PrefabManualMobile"))
            manual_ = engine::instantiate(*PrefabManualMobile);
        return;
    }
    if (auto* aberto = manual_.get()) engine::destroy(*aberto);
    manual_ = {};
}

// No reference to the new instance is kept, so unlike the manual, the credits cannot be closed
// from this class.
void menuPrincipal::Creditos(bool) {
    if (ObjetoDaCena::existe(PrefabCreditos, "menuPrincipal", "PrefabCreditos")) engine::instantiate(*PrefabCreditos);
}

// Acts like a radio group: the chosen mark is set and the others are reset in the same pass. With
// id 1 the alphas become about 0.004, 1 and 0.004.
void menuPrincipal::MudaIdioma(int id) {
    controleGeral::Idioma = id;
    if (id < 0 || id >= kIdiomas) engine::Log::error(engine::concat("menuPrincipal: não há \"Circulo", id, "\" para o idioma ", id));
    for (int i = 0; i < kIdiomas; ++i) {
        engine::SceneObject* marca = engine::find("Circulo" + std::to_string(i));
        auto* imagem = marca ? marca->getComponent<engine::RawImage>() : nullptr;
        // A missing mark is logged and skipped, so the remaining ones still show the choice.
        if (!imagem) {
            engine::Log::error(engine::concat("menuPrincipal: não há \"Circulo", i, "\" com RawImage"));
            continue;
        }
        // Alpha 1 of 255: almost transparent; the chosen one opaque.
        imagem->color = engine::Color(1.0f, 1.0f, 1.0f, i == id ? 1.0f : 1.0f / 255.0f);
    }
}

} // namespace meadow
