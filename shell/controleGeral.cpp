/*
 * Holds the operations shared between screens, with their state in the preference store and in the
 * static flags. Settings and progress are stored under keys ending in the current user's name, so
 * USUARIO decides whose values are read and written. The timed operations are sequences that give
 * up control while they wait, and they look at their handles again afterwards because the scene
 * may have changed. Music runs one pass at a time: TocarMusica plays the clip, waits for its
 * length and hands over to the owner that the flags select at that moment.
 */
#include "shell/controleGeral.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AppControl.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "shell/DonoDaMusica.h"
#include "shell/NomesPlayerPrefs.h"
#include "shell/RegistroProgresso.h"

namespace meadow {
namespace {

// A settings button: the object, its stored value and the picture for each value.
struct BotaoConfiguracao {
    const char* objeto;
    const char* chave;
    const char* rotulo;
    const char* figura0;
    const char* figura1;
};
// Value 0 means on for both buttons, so the first picture is the "on" one and the second the "off"
// one.
constexpr BotaoConfiguracao kMusica{"btMusic", "ligaDesligaMusica", "Musica: ", "Imagens/BtnMusicaON", "Imagens/BtnMusicaOFF"};
constexpr BotaoConfiguracao kNotificacoes{"btNotificacoes", "ligaDesligaNotific", "Notificação: ",
                                          "Imagens/btNotificacoesLigado", "Imagens/btNotificacoesDesligado"};

int valor(const BotaoConfiguracao& b) {
    return engine::PreferenceStore::current().getInt(b.chave + controleGeral::getNomeJogador());
}

// A missing button is a fault of the scene data: the value is still stored, only no picture.
void mostra(const BotaoConfiguracao& b, int v) {
    engine::SceneObject* botao = engine::find(b.objeto);
    auto* imagem = botao ? botao->getComponent<engine::UiImage>() : nullptr;
    if (!imagem) return;
    imagem->sprite = engine::AssetRef<engine::Texture>(engine::Resources::load<engine::Texture>(v == 1 ? b.figura1 : b.figura0));
}

void alterna(const BotaoConfiguracao& b) {
    const std::string chave = b.chave + controleGeral::getNomeJogador();
    auto& store = engine::PreferenceStore::current();
    const int atual = store.getInt(chave);
    engine::Log::info(b.rotulo + std::to_string(atual));
    // Any value other than 0 goes back to 0, so a toggle stores nothing but 0 or 1.
    const int novo = atual != 0 ? 0 : 1;
    store.setInt(chave, novo);
    mostra(b, novo);
}

// Menu is tested first and wins over Pintar: with both true the owner is Menu, with both false it
// is MenuDidaticos. The result is null when the world has no owner of that kind, and callers must
// check for it.
DonoDaMusica* donoAtual() {
    const auto tipo = controleGeral::Menu     ? DonoDaMusica::Tipo::Menu
                      : !controleGeral::Pintar ? DonoDaMusica::Tipo::MenuDidaticos
                                               : DonoDaMusica::Tipo::Pintar;
    for (auto* dono : engine::World::current().findObjectsOfType<DonoDaMusica>())
        if (dono->tipoDono() == tipo) return dono;
    return nullptr;
}

} // namespace

bool controleGeral::Menu = false;
bool controleGeral::Pintar = false;
int controleGeral::Idioma = 0;

// Both parameters are taken by value, so the sequence holds its own share of the clip through the
// wait. It ends at once, with no wait, when either is empty.
engine::Sequence controleGeral::TocarSom(std::shared_ptr<engine::AudioClip> som, engine::Ref<engine::AudioSource> audiosource) {
    if (!som || !audiosource) co_return;
    audiosource->playOneShot(*som);
    co_await engine::waitSeconds(static_cast<float>(som->lengthSeconds()));
}

engine::Sequence controleGeral::TocarMusica(std::string caminho, engine::Ref<engine::AudioSource> audiosource) {
    auto clip = engine::Resources::load<engine::AudioClip>(caminho);
    // The setting is read once per pass, before playing; a change made during the wait below is
    // not noticed by this pass.
    if (!musicaAtivada()) {
        if (audiosource) audiosource->stop();
        engine::Log::info("MUSICA ESTÁ DESATIVADA NA JANELA CONFIGURAÇÕES");
        co_return;
    }
    // A clip that does not load would make the loop repeat every frame.
    if (!clip || clip->lengthSeconds() <= 0 || !audiosource) co_return;
    // A source that is already playing keeps its clip and position, yet the wait below still lasts
    // the full length of the clip named by the path.
    if (!audiosource->isPlaying()) {
        audiosource->clip = engine::AssetRef<engine::AudioClip>(clip);
        // The source must not loop by itself, because the next pass is left to the owner's
        // RepeteSom.
        audiosource->loop = false;
        audiosource->play();
    }
    co_await engine::waitSeconds(static_cast<float>(clip->lengthSeconds()));
    if (auto* source = audiosource.get()) source->stop();
    // The owner is looked up after the wait, so flags changed while the clip played decide who
    // continues, and nobody does when that owner is absent.
    if (DonoDaMusica* dono = donoAtual()) dono->RepeteSom();
}

void controleGeral::pararSons() {
    for (auto* source : engine::World::current().findObjectsOfType<engine::AudioSource>()) source->stop();
    engine::Log::info("PAROU TODOS OS SONS");
}

bool controleGeral::musicaAtivada() { return valor(kMusica) == 0; }

void controleGeral::LigaDesligaMusica() { alterna(kMusica); }

void controleGeral::LigaDesligaNotificacoes() { alterna(kNotificacoes); }

void controleGeral::AtualizaConfiguracoes() {
    mostra(kMusica, valor(kMusica));
    mostra(kNotificacoes, valor(kNotificacoes));
}

engine::Sequence controleGeral::loadCenaGeral(std::string nomeCenaGeral, std::string tipoCenaGeral) {
    engine::SceneObject* objeto = engine::find("SliderLogin");
    engine::Ref<engine::Slider> slider(objeto ? objeto->getComponent<engine::Slider>() : nullptr);
    // The slider is required here, but once loading has begun its loss only stops the display:
    // each later use checks the handle again.
    if (!slider) {
        engine::Log::error("loadCenaGeral: a cena não tem o slider \"SliderLogin\"; nada carrega");
        co_return;
    }
    slider->setValue(0);
    co_await engine::waitSeconds(1.0f);
    // Any text other than exactly "additive" replaces the open scenes.
    const auto modo = tipoCenaGeral == "additive" ? engine::LoadMode::Additive : engine::LoadMode::Single;
    auto load = engine::Scenes::loadAsync(nomeCenaGeral, modo);
    engine::Log::info(" CENA: " + nomeCenaGeral);
    // Activation is held back until the loop has filled the bar. At progress 0.45 the slider shows
    // 0.45; from 0.9 on it is set to 1 and activation is allowed.
    load->setAllowSceneActivation(false);
    while (!load->isDone()) {
        if (auto* s = slider.get()) s->setValue(load->progress());
        if (load->progress() >= 0.9f) {
            if (auto* s = slider.get()) s->setValue(1.0f);
            load->setAllowSceneActivation(true);
        }
        engine::Log::info(engine::concat(load->progress()));
        co_await engine::nextFrame();
    }
}

// Only the current name is emptied; settings and progress stay under the user's own keys for the
// next login.
void controleGeral::deslogar() {
    engine::PreferenceStore::current().setString(NomesPlayerPrefs::USUARIO, "");
    engine::Scenes::load(engine::Scenes::activeName());
}

void controleGeral::avaliarApp() { engine::Desktop::current().openUrl(engine::Settings::get("storePage")); }

void controleGeral::facharAplicativo() { engine::AppControl::requestQuit(); }

std::string controleGeral::getNomeJogador() {
    const std::string nome = engine::PreferenceStore::current().getString(NomesPlayerPrefs::USUARIO);
    engine::Log::info("Nome jogador carregado: " + nome);
    return nome;
}

void controleGeral::completouDidatico(int numAtv) {
    // Lessons count from 1 and entries from 0: lesson 1 marks entry 0 and lesson 10 entry 9, while
    // 0 becomes -1, which marca refuses.
    RegistroProgresso::marca(RegistroProgresso::DIDATICOS, numAtv - 1, "STR didaticos: ");
}

void controleGeral::completouDidaticoRA(int numAtv) {
    RegistroProgresso::marca(RegistroProgresso::DIDATICOS_RA, numAtv, "STR didaticosRA: ");
}

} // namespace meadow
