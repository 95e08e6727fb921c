/*
 * Steps a world at sixty frames a second past scene changes that are timed or wait on a video, and
 * checks the active scene just before and just after each one is due. The fixture registers two
 * stub scenes before a test body runs, so a component that asks for either name finds it. Where a
 * test opens no scene itself, an empty active name means that nothing has switched yet.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/World.h"
#include "engine/media/AudioDevice.h"
#include "engine/media/MoviePlayer.h"
#include "navigation/VideosAbertura.h"
#include "shell/Configuracoes.h"
#include "tests/support/CoreFixtures.h"
#include "tests/support/StoreFixture.h"

using engine::World;

namespace {

struct Videos : ::testing::Test {
    testsupport::FreshStore fresh;
    std::shared_ptr<testsupport::LambdaSceneSource> scenes = std::make_shared<testsupport::LambdaSceneSource>();
    World world;

    static void SetUpTestSuite() {
        // Set before init, because SDL reads this variable when it opens the audio subsystem; the
        // tests then need no sound card.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::AudioDevice::init();
    }
    Videos() {
        engine::Log::setSink(nullptr);
        // Each lambda copies the name, since the scene source calls it long after this loop
        // variable is gone.
        for (std::string name : {"videoPreMenu", "menuPrincipal"})
            scenes->add(name, [name](engine::Scene& s, std::string&) {
                s.addRoot(engine::SceneObject::create(name + "Raiz"));
                return true;
            });
        world.setSceneSource(scenes);
    }
    ~Videos() override { engine::Log::restoreDefaultSink(); }
    // Rounds to the nearest frame: a product landing a hair under a whole number would otherwise
    // lose one when cast.
    void seconds(double s) { testsupport::runFrames(world, static_cast<int>(s * 60 + 0.5)); }
};

} // namespace

TEST_F(Videos, PlayVideoGoesToThePreMenuVideoOnlyWithAPupilLoggedIn) {
    for (auto [user, next] : {std::pair{"", "menuPrincipal"}, std::pair{"ana", "videoPreMenu"}}) {
        fresh.store().setString("usuario", user);
        world.openSceneNow("menuPrincipal");  // a clean slate
        world.createObject("Video").addComponent<meadow::PlayVideo>();
        // 174 frames, then 12 more, bracket a switch at about three seconds.
        seconds(2.9);
        EXPECT_EQ(world.activeSceneName(), "menuPrincipal");
        seconds(0.2);
        EXPECT_EQ(world.activeSceneName(), next) << user;
    }
}

TEST_F(Videos, OpeningVideoEndsTwoPointSevenSecondsAfterTheMovie) {
    fresh.store().setString("usuario", "ana");
    auto& o = world.createObject("Video");
    o.addComponent<meadow::video>();
    world.frame(1.0 / 60);
    ASSERT_TRUE(engine::MoviePlayer::isPlaying());
    seconds(4.4);  // the movie (4.5 s) holds game time
    EXPECT_EQ(world.activeSceneName(), "");
    // Capped at two seconds, so a movie that never ends fails the assertion below instead of
    // hanging the run.
    for (int i = 0; i < 120 && engine::MoviePlayer::isPlaying(); ++i) world.frame(1.0 / 60);
    ASSERT_FALSE(engine::MoviePlayer::isPlaying());
    seconds(2.6);
    EXPECT_EQ(world.activeSceneName(), "");
    seconds(0.2);
    EXPECT_EQ(world.activeSceneName(), "videoPreMenu");
    EXPECT_TRUE(engine::Log::contains("ACABOU VIDEO 1"));
}

TEST_F(Videos, FimAnimaWaitsBehindItsCoverUntilTheVideoHasPlayed) {
    auto& cover = world.createObject("Capa");
    auto& camera = world.createObject("CameraVideo");
    auto& player = camera.addComponent<engine::VideoPlayer>();
    player.url = "AnimacaoCARREGANDO_barra.mp4";
    auto& anima = world.createObject("Anima").addComponent<meadow::fimAnima2>();
    anima.camera = camera;
    anima.Canvas_ = cover;
    seconds(0.5);
    EXPECT_FALSE(cover.activeSelf());
    EXPECT_EQ(world.activeSceneName(), "");
    // 2.8 s in all here and 3.3 s after the next step, so the switch must fall between them.
    seconds(2.3);
    EXPECT_EQ(world.activeSceneName(), "");
    seconds(0.5);
    EXPECT_EQ(world.activeSceneName(), "menuPrincipal");
}

TEST_F(Videos, FimAnimaWithAVideoThatNeverPreparesStaysForGood) {
    auto& cover = world.createObject("Capa");
    auto& camera = world.createObject("CameraVideo");
    camera.addComponent<engine::VideoPlayer>().url = "NaoExiste.mp4";
    auto& anima = world.createObject("Anima").addComponent<meadow::fimAnima>();
    anima.camera = camera;
    anima.Canvas_ = cover;
    seconds(10);
    EXPECT_TRUE(cover.activeSelf());
    EXPECT_EQ(world.activeSceneName(), "");
}
