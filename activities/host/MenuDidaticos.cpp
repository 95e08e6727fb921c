#include "activities/host/MenuDidaticos.h"

#include "activities/host/LoadingDidatico.h"
#include "activities/host/UteisDidaticos.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/PreferenceStore.h"
#include "navigation/Loading.h"
#include "shell/NomesPlayerPrefs.h"
#include "shell/controleGeral.h"

namespace meadow {

static const engine::Registration<MenuDidaticos> registration("MenuDidaticos", [](engine::TypeBuilder<MenuDidaticos>& t) {
    t.field("CanvasLoad", &MenuDidaticos::CanvasLoad)
        .field("EvntSystem", &MenuDidaticos::EvntSystem)
        .field("Efeito", &MenuDidaticos::Efeito);
    t.op("RepeteSom", &MenuDidaticos::RepeteSom)
        .op("ChamaDidatico", &MenuDidaticos::ChamaDidatico)
        .op("FechaDidatico", &MenuDidaticos::FechaDidatico);
});

namespace {
constexpr int kAtividades = 10;
}

void MenuDidaticos::start() {
    // Both flags off: the music loop hands each next repetition to this menu.
    controleGeral::Menu = false;
    controleGeral::Pintar = false;
    auto& store = engine::PreferenceStore::current();
    const int musica = store.getInt("ligaDesligaMusica" + store.getString(NomesPlayerPrefs::USUARIO));
    if (auto* fonte = object().getComponent<engine::AudioSource>())
        fonte->setEnabled(musica != 1);
    else
        engine::Log::warning(engine::concat("MenuDidaticos: \"", object().path(), "\" não tem AudioSource"));
}

void MenuDidaticos::RepeteSom() {
    engine::Ref<engine::AudioSource> fonte(object().getComponent<engine::AudioSource>());
    startSequence(controleGeral::TocarMusica("Audios/AudioMenuDidatico", fonte));
}

void MenuDidaticos::ChamaDidatico(int id) {
    // A number outside the lesson would send the host to a record it does not have.
    if (id < 1 || id > kAtividades) {
        engine::Log::error(engine::concat("MenuDidaticos: não há atividade ", id, " (1 a ", kAtividades, ")"));
        return;
    }
    if (auto* eventos = EvntSystem.get()) eventos->setActive(false);
    UteisDidaticos::NumJogoMenu = id - 1;
    LoadingDidatico::Menu = false;
    startSequence(didatico());
}

// The main menu's scene is "menuPrincipal"; scene names are matched exactly, so the capitalised
// "MenuPrincipal" would leave the pupil on the loading screen.
void MenuDidaticos::FechaDidatico() { carrega("menuPrincipal"); }

engine::Sequence MenuDidaticos::didatico() {
    co_await engine::waitSeconds(1.5f);  // the tap effect plays
    // The destroyed tree, and every picture only it held, is freed at the end of this frame.
    if (auto* numeros = engine::find("Numeros"))
        engine::destroy(*numeros);
    else
        engine::Log::warning("MenuDidaticos: a cena não tem \"Numeros\" ativo");
    carrega("LoadingJogos");
}

void MenuDidaticos::carrega(const char* cena) {
    engine::SceneObject* tela = CanvasLoad.get();
    Loading* loading = tela ? tela->getComponent<Loading>() : nullptr;
    if (!loading) {
        engine::Log::error(engine::concat("MenuDidaticos: sem CanvasLoad com Loading; \"", cena, "\" não abre"));
        return;
    }
    tela->setActive(true);
    loading->Cena = cena;
}

} // namespace meadow
