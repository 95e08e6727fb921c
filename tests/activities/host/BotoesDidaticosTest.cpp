/*
 * Checks that the side buttons and the host's help and close calls respect a running slide, by
 * stepping the simulated clock across each moment where the state should change. The tests drive
 * BotoesDidaticos and the host directly, then read the buttons back through interactable(). Each
 * expected time is bracketed by a check just before it and one just after.
 */
#include "tests/activities/host/HostScene.h"

using namespace hosttest;

TEST_F(HostScene, TheSideButtonsAreLockedDuringASlideAndFreedHalfASecondAfterTheNewActivity) {
    openHost(2);
    seconds(0.6);
    EXPECT_EQ(interactable(), (std::vector<bool>{true, true, true, true})) << "a fourth button is never touched on a load";

    object("CanvasBotoes").getComponent<meadow::BotoesDidaticos>()->ProximoJogo(true);
    EXPECT_EQ(interactable(), (std::vector<bool>{false, false, false, false})) << "no second slide can be asked for";
    // The new activity comes 0.1 s + 1.0 s after the press.
    seconds(1.1 + 0.45);
    // At 1.55 s the new activity has been in for 0.45 s and the lock still holds; the next 0.1 s
    // crosses the half second. Only the first three buttons are freed, so the fourth stays off
    // after a slide.
    EXPECT_EQ(UteisDidaticos::GuardaNumJogoAtual, 3);
    EXPECT_EQ(interactable(), (std::vector<bool>{false, false, false, false}));
    seconds(0.1);
    EXPECT_EQ(interactable(), (std::vector<bool>{true, true, true, false}));
}

TEST_F(HostScene, DesativaBotoesFalseChangesNothing) {
    openHost(0);
    seconds(0.6);
    auto* botoes = object("CanvasBotoes").getComponent<meadow::BotoesDidaticos>();
    botoes->DesativaBotoes(false);
    EXPECT_EQ(interactable(), (std::vector<bool>{true, true, true, true}));
    botoes->DesativaBotoes(true);
    EXPECT_EQ(interactable(), (std::vector<bool>{false, false, false, false}));
}

// Help pressed mid-slide used to redirect the slide and leave the old activity on screen.
TEST_F(HostScene, HelpAndCloseWaitForTheSlideAsTheArrowsDo) {
    openHost(2);
    seconds(1.1);
    SceneObject& titulo = object("CanvasTitulo");
    for (bool pelaSeta : {true, false}) {
        SCOPED_TRACE(pelaSeta ? "arrow" : "score panel");
        if (pelaSeta) {
            object("CanvasBotoes").getComponent<meadow::BotoesDidaticos>()->ProximoJogo(true);
        } else {
            host().FimJogo();
            host().BotoesScore(true);
        }
        // Probes at 0, 0.45 and 0.9 s after the press, all before the new activity arrives at 1.1
        // s.
        for (double t : {0.0, 0.45, 0.9}) {
            seconds(t == 0 ? 0 : 0.45);
            host().Ajuda();
            host().FecharDidatico();
            EXPECT_FALSE(titulo.activeSelf()) << t;
            EXPECT_TRUE(object("EventSystem").activeSelf()) << t;
        }
        seconds(0.25);  // the new activity is in
        EXPECT_EQ(world.activeSceneName(), "Didaticos");
        host().Ajuda();
        EXPECT_TRUE(titulo.activeSelf());
        // Ajuda toggles, so this closes the help again for the second pass.
        host().Ajuda();
    }
    EXPECT_EQ(UteisDidaticos::GuardaNumJogoAtual, 4);
    EXPECT_TRUE(engine::Log::contains("UteisDidaticos.Ajuda: ignorado durante a troca de atividade"));
    host().FecharDidatico();
    seconds(0.1);
    EXPECT_EQ(world.activeSceneName(), "LoadingJogos");
}
