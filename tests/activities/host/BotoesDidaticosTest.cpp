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
