// The main menu as it ships: the scene file "menuPrincipal" opened for a logged-in pupil, its
// handlers pressed the way its buttons press them.
#include <gtest/gtest.h>


#include "activities/host/LoadingDidatico.h"
#include "activities/host/UteisDidaticos.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "navigation/Creditos.h"
#include "navigation/menuPrincipal.h"
#include "navigation/voltarMenu.h"
#include "shell/Aluno.h"
#include "shell/Mensagem.h"
#include "shell/Msg.h"
#include "engine/platform/AppControl.h"
#include "engine/platform/CameraChoice.h"
#include "shell/controleGeral.h"
#include "tests/support/ShippedScenes.h"

using engine::SceneObject;
using meadow::controleGeral;

namespace {

// Seeds the store as a logged-in pupil before the scene opens, because the menu chooses between
// itself and the login panel as it starts. Tests that need other data change the store afterwards
// and call the handler that reads it.
struct MainMenu : testsupport::ShippedScenes {
    MainMenu() {
        // These are statics that outlive a test, so each test sets them to a known start.
        controleGeral::Menu = false;
        controleGeral::Idioma = 0;
        auto& store = fresh.store();
        // The pupil's own keys end in this name: "atvCompletas" and "ana" give "atvCompletasana".
        store.setString("usuario", "ana");
        // Fields are separated by '*', and the third becomes Aluno::Nome.
        store.setString("dados_aluno", "7*N*Ana Souza*12*a*b*c*d*ana@escola.test*Meadow Steps Reader");
        // The two records earn different marks, the first here and the second in the next one, so
        // showing both proves that both records are read.
        store.setString("atvCompletasana", "S|N|N|N|N|N|N|N|N|N");
        store.setString("atvCompletasRAana", "N|S|N|N|N|N|N|N|N|N");
        store.setString("primeiravezmenu", "S");
        EXPECT_TRUE(world.openSceneNow("menuPrincipal"));
        frames(2);
    }
    meadow::menuPrincipal& menu() {
        // Looked up on each call, as a reload replaces the menu object. With no menu open it
        // throws, which fails the test with a message instead of reading the front of an empty
        // list.
        auto found = world.findObjectsOfType<meadow::menuPrincipal>();
        if (found.empty()) throw std::runtime_error("no main menu open");
        return *found.front();
    }
    engine::AudioSource& fonte() { return *menu().object().getComponent<engine::AudioSource>(); }
    // Goes through the Button, so the wiring in the scene file is tested along with the handler.
    // at() throws on an index outside the list.
    void pressMain(std::size_t i) { menu().BotoesMenu.at(i)->getComponent<engine::Button>()->press(); }
    // The stored value is inverted from what one might expect: 1 means the music is off, 0 that it
    // is on.
    int musica() { return fresh.store().getInt("ligaDesligaMusicaana"); }
    // Presses "Sim" or "Não" in the question box on screen.
    void responde(bool sim) {
        SceneObject* botao = world.find(sim ? "BtnSim" : "BtnNao");
        // An ASSERT in a helper leaves only the helper, so the calling test goes on after a
        // missing button.
        ASSERT_NE(botao, nullptr);
        botao->getComponent<engine::Button>()->press();
    }
};

} // namespace

TEST_F(MainMenu, OpensOnTheMenuForALoggedInPupilAndOwnsTheMusic) {
    ASSERT_NE(world.find("Menu"), nullptr);
    EXPECT_EQ(world.find("PainelLogin"), nullptr);
    EXPECT_EQ(meadow::Aluno::Nome, "Ana Souza");
    EXPECT_TRUE(controleGeral::Menu);
    // Seeded as "S", so the "N" shows that opening the menu stored the change.
    EXPECT_EQ(fresh.store().getString("primeiravezmenu"), "N");
    EXPECT_TRUE(fonte().enabled());
    EXPECT_TRUE(fonte().isPlaying());
    EXPECT_EQ(menu().BotoesMenu.size(), 4u);
    EXPECT_EQ(menu().checkScore.size(), 10u);
}

TEST_F(MainMenu, ScorePanelShowsTheMarksOfBothRecordsAndClosesWithoutLoading) {
    pressMain(3);
    frames(1);
    EXPECT_FALSE(menu().TelaScoreGeral->activeSelf());  // it waits 0.1 s
    seconds(0.15);
    ASSERT_TRUE(menu().TelaScoreGeral->activeSelf());
    // Marks 0 and 1 come from the first "S" of one record and the second "S" of the other.
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(menu().checkScore[i]->activeSelf(), i < 2) << "mark " << i;

    menu().fechaScoreGeral();
    EXPECT_TRUE(menu().TelaLoading->activeSelf());
    EXPECT_FALSE(menu().TelaScoreGeral->activeSelf());
    seconds(0.15);
    EXPECT_FALSE(menu().TelaLoading->activeSelf());
    // Longer than the loading waits elsewhere in these tests, so a scene load started by closing
    // the panel would have shown by now.
    seconds(3);
    EXPECT_EQ(world.activeSceneName(), "menuPrincipal");
    EXPECT_NE(world.find("Menu"), nullptr);
}

// A mark hid only on an "N": a short, missing or damaged record showed stars never earned.
TEST_F(MainMenu, OnlyAnSEntryEarnsAMark) {
    // A mark shows when either record holds exactly "S" in its place. In the third row only places
    // 2 and 9 qualify, since "x" and the lower-case "s" earn nothing. Places beyond the end of a
    // short record count as not earned.
    const struct {
        const char* didaticos;
        const char* ra;
        const char* marcas;  // '1' shown
    } casos[] = {
        {"S|S|N", "", "1100000000"},
        {"", "", "0000000000"},
        {"N|x|S|s|N|N|N|N|N|N", "N|N|N|N|N|N|N|N|N|S", "0010000001"},
        {"S|S|S|S|S|S|S|S|S|S", "N|N|N|N|N|N|N|N|N|N", "1111111111"},
        {"S|S|S|S|S|S|S|S|S|S", "", "1111111111"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.didaticos) + " / " + c.ra);
        fresh.store().setString("atvCompletasana", c.didaticos);
        fresh.store().setString("atvCompletasRAana", c.ra);
        // One menu serves all the cases, so marks must be hidden as well as shown: the empty
        // second case has to take back the two marks of the first.
        menu().AtualizaScore();
        for (std::size_t i = 0; i < 10; ++i)
            EXPECT_EQ(menu().checkScore[i]->activeSelf(), c.marcas[i] == '1') << "mark " << i;
    }
}

TEST_F(MainMenu, MusicToggleStoresTheSettingAndStopsOrStartsTheMusic) {
    menu().clickBtConfiguracoes();
    frames(1);
    menu().clickDesligaMusica();
    EXPECT_EQ(musica(), 1);
    // Turning the music off disables the source as well as stopping it.
    EXPECT_FALSE(fonte().enabled());
    EXPECT_FALSE(fonte().isPlaying());
    EXPECT_TRUE(engine::Log::contains("PAROU TODOS OS SONS"));

    menu().clickDesligaMusica();
    EXPECT_EQ(musica(), 0);
    EXPECT_TRUE(fonte().enabled());
    // Enabling is checked at once, but playing only after a frame has run.
    frames(1);
    EXPECT_TRUE(fonte().isPlaying());
}

TEST_F(MainMenu, NotificationToggleReappliesTheMusicButLeavesItsSetting) {
    menu().clickBtConfiguracoes();
    frames(1);
    // With the music already off, a notification toggle that reapplied it wrongly would be seen to
    // start it.
    menu().clickDesligaMusica();  // music off
    // Drops what the music toggle logged, so the message below must come from the notification
    // toggle.
    engine::Log::clear();
    menu().clickDesligaNotificacao();
    EXPECT_EQ(fresh.store().getInt("ligaDesligaNotificana"), 1);
    EXPECT_EQ(musica(), 1);
    EXPECT_TRUE(engine::Log::contains("MUSICA ESTÁ DESATIVADA EM CONFIGURAÇÕES"));
    EXPECT_FALSE(fonte().enabled());
    menu().clickDesligaNotificacao();
    EXPECT_EQ(fresh.store().getInt("ligaDesligaNotificana"), 0);
    EXPECT_EQ(musica(), 1);
}

TEST_F(MainMenu, LanguageMarksShowTheChosenOneOpaqueAlsoWhenTheMenuOpensAgain) {
    auto marcas = [&](int escolhida) {
        for (int i = 0; i < 3; ++i) {
            // Found by name on each call, because the reload further down replaces the objects.
            auto* marca = world.find("Circulo" + std::to_string(i))->getComponent<engine::RawImage>();
            // The marks not chosen keep an alpha of 1/255, all but invisible yet not zero.
            EXPECT_FLOAT_EQ(marca->color.a, i == escolhida ? 1.0f : 1.0f / 255.0f) << i;
            EXPECT_FLOAT_EQ(marca->color.r, 1.0f);
        }
    };
    menu().MudaIdioma(2);
    EXPECT_EQ(controleGeral::Idioma, 2);
    marcas(2);
    // The reload builds the marks anew, so the choice must have been kept outside the scene.
    world.loadScene("menuPrincipal");
    frames(2);
    marcas(2);
}

TEST_F(MainMenu, ChooserShowsTheGalleryInPlaceOrOpensTheSelfieScene) {
    pressMain(0);
    EXPECT_TRUE(menu().TelaEscolheGaleriaSelfie->activeSelf());
    EXPECT_TRUE(menu().BoxSelfieMobile->activeSelf());
    // 1 opens the gallery within this scene and 0 leads to the selfie scene.
    menu().clickGaleriaSelfie(1);
    EXPECT_FALSE(menu().TelaEscolheGaleriaSelfie->activeSelf());
    EXPECT_TRUE(menu().TelaGaleria->activeSelf());
    // Outlasts the wait before the selfie scene opens, showing that no load was started.
    seconds(3);
    EXPECT_EQ(world.activeSceneName(), "menuPrincipal");
    menu().clickFechaGaleria();
    seconds(0.2);
    EXPECT_FALSE(menu().TelaGaleria->activeSelf());

    pressMain(0);
    menu().clickGaleriaSelfie(0);
    // Together with the second below, this brackets a wait of about two seconds between the choice
    // and the scene change.
    seconds(1.9);
    EXPECT_EQ(world.activeSceneName(), "menuPrincipal");
    seconds(1);
    EXPECT_EQ(world.activeSceneName(), "Selfie");
}

TEST_F(MainMenu, ActivitiesButtonGoesToTheActivityMenuThroughTheLoadingScene) {
    // Cleared first, so the check after the press proves that the press set it. It must be set
    // before the loading scene opens.
    meadow::LoadingDidatico::Menu = false;
    pressMain(1);
    EXPECT_TRUE(meadow::LoadingDidatico::Menu);
    seconds(0.1);
    EXPECT_EQ(world.activeSceneName(), "LoadingJogos");
}

TEST_F(MainMenu, ManualAndCreditsOpenAndClose) {
    menu().Manual(false);  // nothing open: nothing happens
    menu().Manual(true);
    frames(1);
    // An instance made from a prefab carries "(Clone)" after the prefab's name.
    ASSERT_NE(world.find("ManualMobile(Clone)"), nullptr);
    menu().Manual(false);
    // The closed manual is looked for a frame later, which allows for a deferred removal.
    frames(1);
    EXPECT_EQ(world.find("ManualMobile(Clone)"), nullptr);

    menu().Creditos(true);
    frames(1);
    auto creditos = world.findObjectsOfType<meadow::Creditos>();
    ASSERT_EQ(creditos.size(), 1u);
    // The credits close through their own handler, not through a second call on the menu.
    creditos.front()->Fechar();
    frames(1);
    EXPECT_TRUE(world.findObjectsOfType<meadow::Creditos>().empty());
}

TEST_F(MainMenu, LogoutShowsTheLoginPanelAndKeepsTheProgress) {
    menu().clickBtLogOut();
    frames(2);
    ASSERT_EQ(fresh.store().getString("usuario"), "ana") << "logging out asks first";
    responde(true);
    frames(2);
    EXPECT_EQ(fresh.store().getString("usuario"), "");
    EXPECT_NE(world.find("PainelLogin"), nullptr);
    EXPECT_EQ(world.find("Menu"), nullptr);
    // The progress is stored under the pupil's name, so clearing "usuario" leaves it there for the
    // next login.
    EXPECT_EQ(fresh.store().getString("atvCompletasana"), "S|N|N|N|N|N|N|N|N|N");
}

// A logged-out child needs the password to get back, and quitting ends the app: both ask first.
TEST_F(MainMenu, LogoutAndQuitAskFirstAndNoChangesNothing) {
    menu().clickBtLogOut();
    frames(1);
    auto* caixa = world.find("CaixaMsg(Clone)");
    ASSERT_NE(caixa, nullptr);
    EXPECT_EQ(caixa->getComponent<meadow::Msg>()->Texto->text, meadow::Mensagem::PERGUNTA_SAIR_CONTA);
    EXPECT_EQ(world.find("BtnOK"), nullptr) << "a question has no OK";
    responde(false);
    // "No" closes the box too, which keeps the next lookup by the same name from finding the old
    // question.
    frames(2);
    EXPECT_EQ(world.find("CaixaMsg(Clone)"), nullptr);
    EXPECT_EQ(fresh.store().getString("usuario"), "ana");
    EXPECT_NE(world.find("Menu"), nullptr);

    // The quit request is static, so it is reset here and again at the end to keep it from
    // reaching other tests.
    engine::AppControl::reset();
    menu().SairProjeto();
    frames(1);
    responde(false);
    frames(2);
    EXPECT_FALSE(engine::AppControl::quitRequested());
    menu().SairProjeto();
    frames(1);
    EXPECT_EQ(world.find("CaixaMsg(Clone)")->getComponent<meadow::Msg>()->Texto->text, meadow::Mensagem::PERGUNTA_FECHAR);
    responde(true);
    // No frame is run first: the request is made within the button press itself.
    EXPECT_TRUE(engine::AppControl::quitRequested());
    engine::AppControl::reset();
}

// The painting screen's back button goes through the loading screen to the main menu.
TEST_F(MainMenu, ThePaintingScreensBackButtonReturnsThroughTheLoadingScreenToTheMenu) {
    ASSERT_TRUE(world.openSceneNow("Pintar"));
    frames(1);
    auto voltas = world.findObjectsOfType<meadow::voltarMenu>();
    ASSERT_EQ(voltas.size(), 1u);
    voltas.front()->object().getComponent<engine::Button>()->press();
    EXPECT_NE(world.find("SliderLogin"), nullptr);
    // Still on the painting screen at 0.9 s and on the menu by 1.4 s, so the loading screen waits
    // about a second.
    seconds(0.9);
    EXPECT_EQ(world.activeSceneName(), "Pintar");
    seconds(0.5);
    EXPECT_EQ(world.activeSceneName(), "menuPrincipal");
}

// Lesson 2's camera activity: with no camera it gives way to its twin on the page's picture,
// whose close button comes back to the lesson.
TEST_F(MainMenu, TheDragActivityOfLessonTwoFallsBackToItsTwinAndReturnsToTheLesson) {
    // A wrong value on purpose: the 1 expected below can then only come from the scenes' own code.
    // Activities count from 0, so lesson two is 1.
    meadow::UteisDidaticos::NumJogoMenu = 7;
    ASSERT_TRUE(world.openSceneNow("Game2_RA"));
    frames(1);
    seconds(2.5);
    ASSERT_EQ(world.activeSceneName(), "Game2_RA_SemRA");
    EXPECT_EQ(meadow::UteisDidaticos::NumJogoMenu, 1);
    world.find("BtnFechar")->getComponent<engine::Button>()->press();
    frames(1);
    EXPECT_NE(world.find("SliderLogin"), nullptr);
    seconds(3);
    ASSERT_EQ(world.activeSceneName(), "Didaticos");
    seconds(1);
    // The lesson opened is the one the twin stored in NumJogoMenu, which completes the round trip.
    EXPECT_EQ(meadow::UteisDidaticos::GuardaNumJogoAtual, 1);
}

// The tap-to-answer camera activities and their camera-less twins close back to their lesson
// (the camera on a still picture, so the AR scenes do not give way to their twins).
TEST_F(MainMenu, TheTapArScenesCloseBackToTheirActivity) {
    // Set before the scenes open, as they decide on giving way to a twin while running without a
    // camera.
    engine::CameraChoice::set(std::string(MEADOW_SOURCE_DIR) + "/content/Camera/pupil.png");
    const struct {
        const char* cena;
        // One less than the number in the scene's name: Game6 gives 5 and Game10 gives 9.
        int atividade;
    } casos[] = {{"Game6_RA", 5}, {"Game6_RA_SemRA", 5}, {"Game10_RA", 9}, {"Game10_RA_SemRA", 9}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cena);
        // Reset on each round, so a value left by the scene before, which shares its activity with
        // its twin, cannot pass for this one's.
        meadow::UteisDidaticos::NumJogoMenu = 0;
        ASSERT_TRUE(world.openSceneNow(c.cena));
        frames(1);
        world.find("BtnFechar")->getComponent<engine::Button>()->press();
        frames(1);
        EXPECT_NE(world.find("CanvasLoad"), nullptr);
        seconds(3);
        ASSERT_EQ(world.activeSceneName(), "Didaticos");
        seconds(1);
        EXPECT_EQ(meadow::UteisDidaticos::GuardaNumJogoAtual, c.atividade);
    }
    // The choice is static and MainMenu has no destructor of its own to put it back.
    engine::CameraChoice::set("");
}
