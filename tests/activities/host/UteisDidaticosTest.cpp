/*
 * Exercises the host from opening an activity to leaving it: the slide between activities, the
 * reward and score panels, replay, close, AR and the repeated prompt. Each test opens the host
 * scene through the fixture, calls a host or button method and steps the clock up to the moment of
 * interest. GuardaNumJogoAtual holds the index of the current activity and, being static, carries
 * over when a scene is reopened. Handles to old objects turn empty once those are destroyed, which
 * is how the tests see that something was really replaced.
 */
#include "tests/activities/host/HostScene.h"

using namespace hosttest;

namespace {

// A slide asked for by an arrow: locked at once, the new activity in 1.1 s later.
constexpr double kSlide = 1.2;

} // namespace

TEST_F(HostScene, OpensTheActivityOfNumJogoMenuWithItsRecordsButtons) {
    // These indexes cover each kind of record: 1, 5 and 9 with AR, 8 with the menu button, 0 and 8
    // with sound.
    for (int index : {0, 1, 5, 8, 9}) {
        SCOPED_TRACE(index);
        openHost(index);
        EXPECT_EQ(UteisDidaticos::GuardaNumJogoAtual, index);
        SceneObject& jogo = *host().JogoAtual;
        // The name counts from one and carries the suffix of an instantiated copy, so index 5
        // gives "Game6(Clone)".
        EXPECT_EQ(jogo.name(), "Game" + std::to_string(index + 1) + "(Clone)");
        EXPECT_EQ(jogo.parent(), &object("CanvasPrincipal"));
        EXPECT_EQ(jogo.rect()->anchoredPosition(), engine::Vec2(0, 0));
        EXPECT_EQ(object("BackgroundGame").getComponent<engine::RawImage>()->texture.get(), backgrounds[static_cast<std::size_t>(index)].get());
        EXPECT_EQ(object("BtnRA").activeSelf(), hasAr(index));
        EXPECT_EQ(object("BtnRAScore").activeSelf(), hasAr(index));
        EXPECT_EQ(object("BtnAudio").activeSelf(), index % 2 == 0);
        EXPECT_EQ(object("BtnMenuAtividade").activeSelf(), index == 8);
        EXPECT_TRUE(object("CanvasBotoes").activeSelf());
        EXPECT_TRUE(UteisDidaticos::AtivaSetaAvancar && UteisDidaticos::AtivaSetaRetroceder);

        // The canvas (and so the activity) and the camera come a second after the load.
        EXPECT_FALSE(jogo.activeInHierarchy());
        seconds(0.9);
        EXPECT_FALSE(object("CanvasPrincipal").activeSelf());
        seconds(0.2);
        EXPECT_TRUE(jogo.activeInHierarchy());
        EXPECT_TRUE(object("CameraPrincipal").activeSelf());
        EXPECT_EQ(instances(), 1u);
    }
}

TEST_F(HostScene, TheActivitiesFormARingOfTen) {
    openHost(9);
    seconds(1.1);
    // A handle rather than a reference, so it can be tested after the host destroys the old
    // activity.
    engine::ObjectRef antigo = host().JogoAtual;
    object("CanvasBotoes").getComponent<meadow::BotoesDidaticos>()->ProximoJogo(true);
    // Stops between the end of the old activity's slide and the arrival of the new one at 1.1 s,
    // while the old one still exists.
    seconds(0.95);
    // The old one has slid out to the left and the number is shown again; the new one comes next.
    ASSERT_TRUE(antigo);
    EXPECT_FLOAT_EQ(antigo->rect()->anchoredPosition().x, -5000);
    EXPECT_TRUE(object("NumAnimado").activeSelf());
    // The index wraps from 9 to 0 before the new instance is there, and the menu's index moves
    // with it.
    EXPECT_EQ(UteisDidaticos::GuardaNumJogoAtual, 0);
    EXPECT_EQ(UteisDidaticos::NumJogoMenu, 0);
    seconds(kSlide - 0.95);
    EXPECT_FALSE(antigo);
    EXPECT_EQ(onScreen(), "Game1(Clone)");
    EXPECT_EQ(host().JogoAtual->rect()->anchoredPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(instances(), 1u);

    antigo = host().JogoAtual;
    // Called on the component, not through a click, so it works although the side buttons are
    // still locked this soon after the last slide.
    object("CanvasBotoes").getComponent<meadow::BotoesDidaticos>()->ProximoJogo(false);
    seconds(0.95);
    EXPECT_FLOAT_EQ(antigo->rect()->anchoredPosition().x, 5000) << "backwards it leaves to the right";
    seconds(kSlide - 0.95);
    EXPECT_EQ(onScreen(), "Game10(Clone)");
    EXPECT_EQ(UteisDidaticos::GuardaNumJogoAtual, 9);
    EXPECT_EQ(UteisDidaticos::NumJogoMenu, 9);
    EXPECT_EQ(object("BackgroundGame").getComponent<engine::RawImage>()->texture.get(), backgrounds[9].get());
}

TEST_F(HostScene, FimJogoRecordsTheActivityAndShowsTheRewardPicturesAtNativeSize) {
    logIn("aluno");
    openHost(0);
    seconds(1.1);
    object("EventSystem").setActive(false);  // the activity's final sound had input off
    host().FimJogo();
    // One mark for each activity, separated by bars; the position is the activity's index.
    EXPECT_EQ(fresh.store().getString("atvCompletasaluno"), "S|N|N|N|N|N|N|N|N|N");
    EXPECT_TRUE(object("EventSystem").activeSelf());
    EXPECT_FALSE(object("CanvasBotoes").activeSelf());
    EXPECT_TRUE(object("CanvasRecompensa").activeSelf());
    EXPECT_TRUE(object("Recompensa").activeSelf());
    EXPECT_EQ(object("ImgPintar").rect()->sizeDelta(), rewardSize(0));
    EXPECT_EQ(object("ImgPeca").rect()->sizeDelta(), albumSize(0));

    // The next end of an activity shows that activity's pictures, in their own sizes.
    UteisDidaticos::GuardaNumJogoAtual = 6;
    host().FimJogo();
    EXPECT_EQ(fresh.store().getString("atvCompletasaluno"), "S|N|N|N|N|N|S|N|N|N");
    EXPECT_EQ(object("ImgPintar").rect()->sizeDelta(), rewardSize(6));
    EXPECT_EQ(object("ImgPeca").rect()->sizeDelta(), albumSize(6));

    host().FimJogoRA();  // the AR record counts from 0
    // AR endings go under their own key: only position 6 is marked, although activity 0 is marked
    // in the other record.
    EXPECT_EQ(fresh.store().getString("atvCompletasRAaluno"), "N|N|N|N|N|N|S|N|N|N");
}

TEST_F(HostScene, TheScorePanelNamesTheLessonFromOne) {
    const struct {
        int index;
        const char* text;
    } cases[] = {{0, "Lesson 1"}, {2, "Lesson 3"}, {9, "Lesson 10"}};
    for (const auto& c : cases) {
        openHost(c.index);
        host().FimJogo();
        // Swaps the picture box for the score inside the reward panel, so it has to follow
        // FimJogo, which opens that panel.
        host().BotaoRecompensa();
        EXPECT_EQ(object("TxtLesson").getComponent<engine::Text>()->text, c.text);
        EXPECT_FALSE(object("BoxRecompensa").activeSelf());
        EXPECT_TRUE(object("Score").activeSelf());
    }
}

TEST_F(HostScene, NextOnTheScorePanelSlidesOnButAfterTheTenthGoesBackToTheMenu) {
    openHost(3);
    host().FimJogo();
    host().BotaoRecompensa();
    host().BotoesScore(true);
    EXPECT_FALSE(object("CanvasRecompensa").activeSelf());
    EXPECT_FALSE(object("Score").activeSelf());
    EXPECT_TRUE(object("BoxRecompensa").activeSelf()) << "ready for the next end of an activity";
    // Index 3 moves on to index 4, which is named "Game5".
    seconds(kSlide);
    EXPECT_EQ(onScreen(), "Game5(Clone)");

    openHost(9);
    host().FimJogo();
    host().BotaoRecompensa();
    // Unlike the forward arrow, which wraps from 9 to 0, this button leaves the scene after the
    // last activity.
    host().BotoesScore(true);
    EXPECT_FALSE(object("EventSystem").activeSelf());
    EXPECT_TRUE(meadow::LoadingDidatico::Menu);
    seconds(0.1);
    EXPECT_EQ(world.activeSceneName(), "LoadingJogos");
    EXPECT_EQ(UteisDidaticos::GuardaNumJogoAtual, 9) << "no slide to the first";
}

TEST_F(HostScene, PlayAgainReopensTheActivityOnScreenAlsoAfterASlide) {
    openHost(4);
    // Turns empty when the scene is replaced, which tells a real reload from a reset of the same
    // host.
    const engine::Ref<UteisDidaticos> antes(host());
    host().FimJogo();
    host().BotoesScore(false);
    seconds(1.1);
    EXPECT_FALSE(antes) << "a fresh scene";
    EXPECT_EQ(onScreen(), "Game5(Clone)");
    EXPECT_EQ(instances(), 1u);

    // The scene was opened on index 4 and now shows 5. Replay must follow the slide, not the index
    // the scene began with.
    object("CanvasBotoes").getComponent<meadow::BotoesDidaticos>()->ProximoJogo(true);
    seconds(kSlide);
    ASSERT_EQ(onScreen(), "Game6(Clone)");
    host().FimJogo();
    host().BotoesScore(false);
    seconds(1.1);
    EXPECT_EQ(world.activeSceneName(), "Didaticos");
    EXPECT_EQ(onScreen(), "Game6(Clone)");
    EXPECT_EQ(UteisDidaticos::GuardaNumJogoAtual, 5);
}

TEST_F(HostScene, CloseGoesBackToTheActivityMenu) {
    openHost(2);
    // Cleared first so that the check below can only pass if FecharDidatico sets it.
    meadow::LoadingDidatico::Menu = false;
    host().FecharDidatico();
    EXPECT_FALSE(object("EventSystem").activeSelf());
    EXPECT_TRUE(meadow::LoadingDidatico::Menu);
    seconds(0.1);
    EXPECT_EQ(world.activeSceneName(), "LoadingJogos");
}

TEST_F(HostScene, TheArButtonLoadsTheArSceneOfItsActivity) {
    const struct {
        int index;
        const char* scene;
    } cases[] = {{1, "Game2_RA"}, {5, "Game6_RA"}, {9, "Game10_RA"}, {3, "Padrao"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        openHost(c.index);
        host().RA();
        EXPECT_TRUE(object("CanvasLoad").activeSelf());
        // Long enough for the loading screen's two seconds to pass.
        seconds(2.25);
        EXPECT_EQ(world.activeSceneName(), c.scene) << "any other index keeps the loading screen's own scene";
    }
}

TEST_F(HostScene, TheRepeatSoundButtonReplaysThePromptWithInputOff) {
    openHost(0);
    seconds(1.1);
    // The checks below bracket one second: input is still off at 0.95 s and back at 1.05 s.
    UteisDidaticos::AudioDidatico = engine::AssetRef<engine::AudioClip>(std::make_shared<engine::AudioClip>("prompt", nullptr, 1.0, 0));
    object("CanvasBotoes").getComponent<meadow::BotoesDidaticos>()->TocarSom();
    // The prompt plays through the source on the current activity's instance, which it has from
    // its template.
    auto* fonte = host().JogoAtual->getComponent<engine::AudioSource>();
    EXPECT_TRUE(fonte->isPlaying());
    EXPECT_FALSE(object("EventSystem").activeSelf());
    seconds(0.95);
    EXPECT_FALSE(object("EventSystem").activeSelf());
    seconds(0.1);
    EXPECT_TRUE(object("EventSystem").activeSelf());

    // The prompt belongs to the scene that played it.
    world.openSceneNow("MenuDidaticos");
    // AudioDidatico is static, so without being cleared it would carry the old prompt into the
    // next scene.
    EXPECT_FALSE(UteisDidaticos::AudioDidatico);
}
