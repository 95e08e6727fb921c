// The AR tap-to-answer activity on a small scene file: prompts, one verdict per round, the
// round's ending, the reward, taps through the main camera and the no-camera fallback.
#include <gtest/gtest.h>

#include "activities/ar/GameRAClick.h"
#include "activities/host/UteisDidaticos.h"
#include "animation/NixTween.h"
#include "engine/ar/ArCameraController.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/CameraChoice.h"
#include "engine/tween/Animator.h"
#include "navigation/Loading.h"
#include "tests/activities/ar/ArTapSceneFixture.h"

using engine::Log;
using engine::Vec3;
using meadow::GameRAClick;

namespace {

struct GameRAClickRodadas : artest::ArTapScene {
    std::string outro(const std::string& nome) const { return nome == "bola" ? "gato" : "bola"; }
};

} // namespace

// A flag left set by an earlier AR scene does not let a tap in during the first prompt, and the
// first prompt is the one of the round judged.
TEST_F(GameRAClickRodadas, TheFirstPromptIsTheCurrentRoundsAndTapsWaitForItsEnd) {
    abre();
    const std::string pedido0 = pedido();
    ASSERT_FALSE(pedido0.empty());
    segundos(0.6);
    EXPECT_TRUE(Log::contains("GameRAClick: rodada 0 pede Audios/" + pedido0));
    toca(pedido0.c_str());
    EXPECT_FALSE(Log::contains("OBJ > "));
    ateLiberar();
    toca(pedido0.c_str());
    EXPECT_TRUE(Log::contains("OBJ > " + pedido0 + " RESP: " + pedido0));
    EXPECT_TRUE(objeto("Efeito").activeSelf());
}

TEST_F(GameRAClickRodadas, OneVerdictPerRoundAndTheNextPromptBeforeTheNextTap) {
    abre();
    ateLiberar();
    const std::string certo = pedido();
    toca(certo.c_str());
    EXPECT_TRUE(jogo->julgando());
    Log::clear();
    // Neither a tap nor a direct call gives a second verdict for this round.
    toca(outro(certo).c_str());
    jogo->VerificaAcerto(&objeto(outro(certo).c_str()));
    EXPECT_FALSE(Log::contains("OBJ > "));
    EXPECT_TRUE(Log::contains("rodada já em julgamento"));
    segundos(1.05);
    EXPECT_EQ(jogo->rodadaAtual(), 1);
    EXPECT_FALSE(objeto("Efeito").activeSelf());
    // The next prompt plays before taps are free again.
    EXPECT_FALSE(GameRAClick::LiberaClique);
    segundos(1.0);
    EXPECT_FALSE(GameRAClick::LiberaClique);
    ateLiberar();
    EXPECT_EQ(jogo->rodadaAtual(), 1);
}

TEST_F(GameRAClickRodadas, AWrongTapPlaysTheErrorThenThePromptAndOnlyThenFreesTaps) {
    abre();
    ateLiberar();
    const std::string certo = pedido();
    toca(outro(certo).c_str());
    EXPECT_TRUE(Log::contains("OBJ > " + outro(certo) + " RESP: " + certo));
    EXPECT_FALSE(objeto("Efeito").activeSelf());
    segundos(1.3);  // 0.4 s of error, then the 1 s prompt
    EXPECT_FALSE(GameRAClick::LiberaClique);
    segundos(0.2);
    EXPECT_TRUE(GameRAClick::LiberaClique);
    EXPECT_EQ(jogo->rodadaAtual(), 0);
    EXPECT_EQ(pedido(), certo);
}

TEST_F(GameRAClickRodadas, APlainRoundShowsTheEffectOnTheObjectAndTheLastOneTheReward) {
    abre("Jogo6", "bola");
    ateLiberar();
    toca("bola");
    EXPECT_TRUE(objeto("Efeito").activeSelf());
    EXPECT_EQ(objeto("Efeito").position(), objeto("bola").position());
    EXPECT_FALSE(objeto("CanvasRecompensa").activeSelf());
    Log::clear();
    segundos(1.05);
    EXPECT_FALSE(objeto("Efeito").activeSelf());
    EXPECT_TRUE(objeto("CanvasRecompensa").activeSelf());
    segundos(2);
    EXPECT_FALSE(Log::contains("pede"));
    EXPECT_FALSE(GameRAClick::LiberaClique);
    toca("bola");
    EXPECT_FALSE(Log::contains("OBJ > "));
}

// "Disable the animator, then play the state at its end": the pose of the end stays.
TEST_F(GameRAClickRodadas, NaoVoltarIdleHoldsTheLastPoseOfTheAnimation) {
    abre("Jogo6", "pato");
    ateLiberar();
    toca("pato");
    auto* animador = objeto("pato").getComponent<engine::Animator>();
    EXPECT_TRUE(animador->enabled());
    segundos(0.25);
    EXPECT_EQ(animador->currentState(), "Pular");
    EXPECT_GT(objeto("pato").localPosition().y, 0.2f);
    EXPECT_LT(objeto("pato").localPosition().y, 0.8f);
    segundos(0.8);
    EXPECT_FALSE(animador->enabled());
    EXPECT_NEAR(objeto("pato").localPosition().y, 1.0f, 1e-4);
    segundos(1);
    EXPECT_NEAR(objeto("pato").localPosition().y, 1.0f, 1e-4);
}

TEST_F(GameRAClickRodadas, ARoundWithObjSoundAndTweenUndoesThemAtItsEnd) {
    abre("Jogo6", "gato");
    ateLiberar();
    toca("gato");
    auto& gato = objeto("gato");
    auto* som = gato.getComponent<engine::AudioSource>();
    auto* nix = gato.getComponent<meadow::NixTween>();
    auto* animador = gato.getComponent<engine::Animator>();
    EXPECT_TRUE(objeto("Estrela").activeSelf());
    EXPECT_TRUE(som->isPlaying());
    EXPECT_TRUE(animador->getBool("Pular"));
    segundos(0.3);
    EXPECT_NE(gato.localScale(), Vec3(1));
    gato.setLocalPosition({0, 4, 0});  // wherever the round took it

    segundos(0.75);
    EXPECT_EQ(gato.localPosition(), Vec3(3, 0, 0));
    EXPECT_TRUE(objeto("Estrela").activeSelf());  // the round's object stays
    EXPECT_FALSE(som->enabled());
    EXPECT_FALSE(som->isPlaying());
    EXPECT_FALSE(nix->enabled());
    EXPECT_EQ(nix->runningSequences(), 0u);
    EXPECT_FALSE(animador->getBool("Pular"));
    EXPECT_TRUE(animador->getBool("Idle"));
    const Vec3 escala = gato.localScale();
    segundos(1);
    EXPECT_EQ(gato.localScale(), escala);
}

// A finger on a UI graphic in front of an object is on the UI; beside it, it reaches the object.
TEST_F(GameRAClickRodadas, TapsReachObjectsThroughTheCameraButNotThroughTheUi) {
    abre("Jogo6", "bola");
    ateLiberar();
    toca("bola", {0, -0.5f, 0});
    EXPECT_FALSE(Log::contains("OBJ > "));
    EXPECT_TRUE(GameRAClick::LiberaClique);
    toca("bola", {0, 0.5f, 0});
    EXPECT_TRUE(Log::contains("OBJ > bola RESP: bola"));
}

TEST_F(GameRAClickRodadas, SoundButtonReplaysOnlyWhenTapsAreFree) {
    abre();
    jogo->RepeteSom();  // during the first prompt: nothing
    ateLiberar();
    jogo->RepeteSom();
    EXPECT_FALSE(GameRAClick::LiberaClique);
    segundos(0.95);
    EXPECT_FALSE(GameRAClick::LiberaClique);
    segundos(0.1);
    EXPECT_TRUE(GameRAClick::LiberaClique);
}

TEST_F(GameRAClickRodadas, CloseAndHelp) {
    abre();
    jogo->Ajuda();
    EXPECT_TRUE(objeto("CanvasTitulo").activeSelf());
    jogo->Ajuda();
    EXPECT_FALSE(objeto("CanvasTitulo").activeSelf());
    meadow::UteisDidaticos::NumJogoMenu = 0;
    jogo->Fechar();
    EXPECT_EQ(meadow::UteisDidaticos::NumJogoMenu, 5);
    EXPECT_TRUE(objeto("CanvasLoading").activeSelf());
    EXPECT_EQ(objeto("CanvasLoading").getComponent<meadow::Loading>()->Cena, "Didaticos");
}

namespace {

struct SemCamera : artest::ArTapScene {
    ~SemCamera() override {
        engine::CameraChoice::set("");
        engine::ArCameraController::setNoCameraHook(nullptr);
    }
    meadow::Loading& tela() { return *objeto("CanvasLoading").getComponent<meadow::Loading>(); }
};

} // namespace

TEST_F(SemCamera, TheFallbackLoadsTheTwinOnceAndChecksWhatItReads) {
    const struct {
        const char* cena;
        bool carrega;
        const char* log;
    } casos[] = {
        {"Jogo6", true, "sem câmera, vai para Jogo6_SemRA"},
        {"Outro_SemRA", false, "\"Outro_SemRA\" já é a cena sem câmera"},
        {"Jogo7", false, "não há a cena \"Jogo7_SemRA\""},
    };
    content.scene("Jogo7", artest::kCena);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cena);
        Log::clear();
        abre(c.cena);
        auto* musica = objeto("Controle").getComponent<engine::AudioSource>();
        ASSERT_TRUE(musica->isPlaying());
        meadow::UteisDidaticos::NumJogoMenu = 0;
        GameRAClick::MsgErroCamera();
        EXPECT_TRUE(Log::contains(c.log));
        EXPECT_EQ(objeto("CanvasLoading").activeSelf(), c.carrega);
        EXPECT_EQ(musica->isPlaying(), !c.carrega);
        if (c.carrega) {
            EXPECT_EQ(tela().Cena, "Jogo6_SemRA");
            EXPECT_EQ(meadow::UteisDidaticos::NumJogoMenu, 5);
        }
    }
}

// The hook is GameRAClick's while it lives: the camera controller of its scene calls it (here
// at once: no camera opens), and once the scene is gone it calls nothing.
TEST_F(SemCamera, GameRAClickOwnsTheNoCameraHookWhileItLives) {
    engine::CameraChoice::set("none");
    abre();
    world.createObject("CameraAR").addComponent<engine::ArCameraController>();
    frame();
    frame();
    EXPECT_TRUE(objeto("CanvasLoading").activeSelf());
    EXPECT_EQ(tela().Cena, "Jogo6_SemRA");

    ASSERT_TRUE(world.openSceneNow("Didaticos"));
    Log::clear();
    world.createObject("CameraAR").addComponent<engine::ArCameraController>();
    frame();
    frame();
    EXPECT_TRUE(Log::contains("ar: no camera input"));
    EXPECT_FALSE(Log::contains("MsgErroCamera"));
}
