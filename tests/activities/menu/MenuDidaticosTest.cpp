/*
 * Plays the activity menu from a tap on a number to the scene it leads to, and checks the music
 * setting, the menu track and the way back to the main menu. The fixture builds the menu scene in
 * code and opens it through abreMenu(), which makes fresh objects each time. Taps go through
 * toca() to the numbers' colliders, and their outcome is read from class-level state, the objects
 * of the scene and the name of the active scene. Timed checks count game time from the tap.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "activities/host/InteracaoNumeroDidatico.h"
#include "activities/host/MenuDidaticos.h"
#include "engine/media/AudioDevice.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/ColliderPointerEvents.h"
#include "engine/platform/Resources.h"
#include "engine/ui/EventSystem.h"
#include "tests/activities/menu/CenasDeTeste.h"
#include "tests/support/StoreFixture.h"

using meadow::LoadingDidatico;
using meadow::MenuDidaticos;
using meadow::UteisDidaticos;

namespace {

// A number of the menu: a box in screen pixels with a collider, as the taps reach them.
engine::SceneObject& numero(engine::SceneObject& numeros, const std::string& nome, float x) {
    auto o = engine::SceneObject::create(nome);
    o->addRect().setSizeDelta({50, 50});
    o->addComponent<engine::BoxCollider2D>();
    o->addComponent<meadow::InteracaoNumeroDidatico>();
    o->setParent(&numeros, false);
    // Set after the parent, since this is the place in the world at which toca() will press.
    o->setPosition({x, 100, 0});
    return *o;
}

struct ActivityMenu : ::testing::Test {
    testsupport::FreshStore fresh;
    std::shared_ptr<testsupport::LambdaSceneSource> scenes = std::make_shared<testsupport::LambdaSceneSource>();
    engine::World world;

    static void SetUpTestSuite() {
        // The dummy driver lets SDL open an audio device on a machine without sound hardware; it
        // has to be chosen before init() reads the setting.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::AudioDevice::init();
    }
    ActivityMenu() {
        engine::Log::setSink(nullptr);
        menutest::estadoInicial();
        // The user's name ends the key of the music setting, which is why a later test writes
        // "ligaDesligaMusicaana".
        fresh.store().setString("usuario", "ana");
        scenes->add("MenuDidaticos", [](engine::Scene& s, std::string&) {
            auto menu = engine::SceneObject::create("Menu");
            auto eventos = engine::SceneObject::create("EventSystem");
            eventos->addComponent<engine::EventSystem>();
            auto efeito = engine::SceneObject::create("Efeito");
            // The effect and the loading canvas start inactive, so a test can tell that the menu
            // switched them on.
            efeito->setActive(false);
            auto carrega = engine::SceneObject::create("CanvasLoad");
            carrega->setActive(false);
            carrega->addComponent<meadow::Loading>();
            auto numeros = engine::SceneObject::create("Numeros");
            // Boxes 50 wide stand 60 apart, so a press at the centre of one touches no other. The
            // last is centred at 600, which leaves 700 free for the extra numbers of a later test.
            for (int n = 1; n <= 10; ++n) numero(*numeros, "Numero" + std::to_string(n), 60.0f * n);
            menu->addComponent<engine::AudioSource>();
            auto& m = menu->addComponent<MenuDidaticos>();
            m.CanvasLoad = *carrega;
            m.EvntSystem = *eventos;
            m.Efeito = *efeito;
            for (auto* o : {&menu, &eventos, &efeito, &carrega, &numeros}) s.addRoot(*o);
            return true;
        });
        scenes->add("LoadingJogos", menutest::cenaLoadingJogos);
        scenes->add("Didaticos", menutest::cenaVazia("Host"));
        scenes->add("menuPrincipal", menutest::cenaVazia("Main"));
        world.setSceneSource(scenes);
        abreMenu();
    }
    ~ActivityMenu() override { engine::Log::restoreDefaultSink(); }

    void abreMenu() {
        ASSERT_TRUE(world.openSceneNow("MenuDidaticos"));
        world.frame(0.01);  // the menu starts
    }
    void toca(const std::string& nome) {
        engine::SceneObject* o = world.find(nome);
        ASSERT_NE(o, nullptr) << nome;
        // The press goes straight to the collider system and not through the menu's EventSystem,
        // so it still arrives after the menu has switched that object off.
        auto* presses = world.system<engine::ColliderPointerEvents>();
        presses->pointerDown(world, o->rect()->worldRect().center());
        presses->pointerUp(world);
    }
    // Looked up on each call because reopening the scene replaces the menu; a stored reference
    // would point to the old one.
    MenuDidaticos& menu() { return *world.findObjectOfType<MenuDidaticos>(); }
    engine::SceneObject* efeitoEm() { return menu().Efeito->parent(); }
    meadow::Loading& loading() { return *menu().CanvasLoad->getComponent<meadow::Loading>(); }
    double agora() const { return world.time().time; }
};

} // namespace

TEST_F(ActivityMenu, NumberTenOpensTheHostOnIndexNineThroughTheLoadingScene) {
    // Set beforehand so that the tap has something to clear.
    LoadingDidatico::Menu = true;
    toca("Numero10");
    const double tap = agora();
    EXPECT_EQ(UteisDidaticos::NumJogoMenu, 9);
    EXPECT_FALSE(LoadingDidatico::Menu);
    EXPECT_FALSE(menu().EvntSystem->activeSelf());
    ASSERT_NE(efeitoEm(), nullptr);
    EXPECT_EQ(efeitoEm()->name(), "Numero10");
    EXPECT_EQ(menu().Efeito->localPosition(), engine::Vec3(0, 0, 0));
    EXPECT_TRUE(menu().Efeito->activeSelf());

    // The effect plays 1.5 s, then the numbers go and the loading canvas is up.
    menutest::ate(world, tap + 1.45);
    EXPECT_NE(world.find("Numeros"), nullptr);
    EXPECT_FALSE(menu().CanvasLoad->activeSelf());
    menutest::ate(world, tap + 1.55);
    EXPECT_EQ(world.find("Numeros"), nullptr);
    EXPECT_TRUE(menu().CanvasLoad->activeSelf());
    EXPECT_EQ(loading().Cena, "LoadingJogos");

    // 2 s of the loading canvas, then half a second and 2 s more in the loading scene.
    menutest::ate(world, tap + 3.6);
    // The loading canvas comes up at 1.5 s and holds for 2 s, so the change is due at 3.5 s. The
    // loading scene then takes 0.5 + 2 s, which puts the host at about 6.0 s, before the check at
    // 6.2 s.
    EXPECT_EQ(world.activeSceneName(), "LoadingJogos");
    menutest::ate(world, tap + 6.2);
    EXPECT_EQ(world.activeSceneName(), "Didaticos");
    EXPECT_EQ(UteisDidaticos::NumJogoMenu, 9);
}

TEST_F(ActivityMenu, ASecondTapOnTheSameNumberIsIgnoredAndTheLastNumberTappedWins) {
    toca("Numero3");
    EXPECT_EQ(UteisDidaticos::NumJogoMenu, 2);
    EXPECT_EQ(menu().runningSequences(), 1u);
    menutest::ate(world, agora() + 0.3);
    // An odd position serves as a marker: a second handling of the tap would put the effect back
    // at zero.
    menu().Efeito->setLocalPosition({7, 7, 0});
    toca("Numero3");
    EXPECT_EQ(menu().runningSequences(), 1u);
    EXPECT_EQ(menu().Efeito->localPosition(), engine::Vec3(7, 7, 0));

    // Switching UI input off does not stop presses on the other numbers' colliders.
    menutest::ate(world, agora() + 0.5);
    // Only 0.8 s have passed since the first tap, so its 1.5 s effect is still running and the
    // numbers are still there. The new tap therefore adds a second sequence beside the first.
    toca("Numero7");
    EXPECT_EQ(UteisDidaticos::NumJogoMenu, 6);
    EXPECT_EQ(efeitoEm()->name(), "Numero7");
    EXPECT_EQ(menu().runningSequences(), 2u);
    menutest::ate(world, agora() + 6.5);
    EXPECT_EQ(world.activeSceneName(), "Didaticos");
    EXPECT_EQ(UteisDidaticos::NumJogoMenu, 6);
}

TEST_F(ActivityMenu, TheNumberComesFromTheNameWithEveryNumeroTakenOut) {
    struct Caso {
        const char* nome;
        std::optional<int> indice;  // empty: the tap opens nothing
    };
    // What is left of the name must be a whole number from 1 to 10, and the index is one less:
    // "NumeroNumero4" leaves "4" and gives 3. An empty rest, "X", "3b", 0 and 11 are refused.
    const Caso casos[] = {{"Numero1", 0},           {"NumeroNumero4", 3}, {"Numero", std::nullopt},
                          {"NumeroX", std::nullopt}, {"Numero3b", std::nullopt}, {"Numero0", std::nullopt},
                          {"Numero11", std::nullopt}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        abreMenu();
        // No case yields 5, so finding it afterwards means that the tap changed nothing.
        UteisDidaticos::NumJogoMenu = 5;
        numero(*world.find("Numeros"), c.nome, 700);
        toca(c.nome);
        EXPECT_EQ(UteisDidaticos::NumJogoMenu, c.indice.value_or(5));
        // A refused tap must leave UI input on, or the menu would stop answering after a press
        // that opens nothing.
        EXPECT_EQ(menu().EvntSystem->activeSelf(), !c.indice);
        EXPECT_EQ(menu().runningSequences(), c.indice ? 1u : 0u);
    }
}

TEST_F(ActivityMenu, StartTakesTheMusicAndTheSourceFollowsTheMusicSetting) {
    struct Caso {
        std::optional<int> valor;  // under "ligaDesligaMusica" + user; empty: no key
        bool fonteLigada;
    };
    // Only the value 1 switches the source off; a missing key, 0 and 2 leave it on.
    const Caso casos[] = {{std::nullopt, true}, {0, true}, {1, false}, {2, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor.value_or(-1));
        if (c.valor)
            fresh.store().setInt("ligaDesligaMusicaana", *c.valor);
        else
            fresh.store().deleteKey("ligaDesligaMusicaana");
        // Both flags are raised before the menu opens, so finding them false shows that its start
        // cleared them.
        meadow::controleGeral::Menu = true;
        meadow::controleGeral::Pintar = true;
        abreMenu();
        EXPECT_FALSE(meadow::controleGeral::Menu);
        EXPECT_FALSE(meadow::controleGeral::Pintar);
        EXPECT_EQ(menu().object().getComponent<engine::AudioSource>()->enabled(), c.fonteLigada);
    }
}

TEST_F(ActivityMenu, RepeteSomPlaysTheMenuTrackAndTheLoopComesBackToTheMenu) {
    auto faixa = engine::Resources::load<engine::AudioClip>("Audios/AudioMenuDidatico");
    ASSERT_TRUE(faixa);
    EXPECT_EQ(menu().tipoDono(), meadow::DonoDaMusica::Tipo::MenuDidaticos);
    menu().RepeteSom();
    auto* fonte = menu().object().getComponent<engine::AudioSource>();
    EXPECT_TRUE(fonte->isPlaying());
    // Compared by pointer: the menu must play the very clip that Resources returns for this path.
    EXPECT_EQ(fonte->clip.get(), faixa.get());
    // One clip length later the loop hands the next repetition to this menu: the track starts again.
    menutest::ate(world, agora() + faixa->lengthSeconds() + 0.1);
    // Playing alone would not prove a restart, so the position counts too: 0.1 s after the end of
    // the clip it must be close to the beginning.
    EXPECT_TRUE(fonte->isPlaying());
    EXPECT_LT(fonte->time(), 0.2);
}

TEST_F(ActivityMenu, CloseGoesBackToTheMainMenu) {
    menu().FechaDidatico();
    EXPECT_TRUE(menu().CanvasLoad->activeSelf());
    EXPECT_EQ(loading().Cena, "menuPrincipal");
    // Closing has no 1.5 s effect before it; the loading canvas is up at once, and its 2 s fit
    // into this wait.
    menutest::ate(world, agora() + 2.2);
    EXPECT_EQ(world.activeSceneName(), "menuPrincipal");
}
