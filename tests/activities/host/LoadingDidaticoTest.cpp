/*
 * Checks where the loading scene leads and when, by opening it in a world of stub destinations and
 * running a set number of frames. LoadingDidatico picks the destination from its static flags,
 * then enables the Loading component beside it, which makes the change of scene. The flags are set
 * before each visit, and a visit can change them for the next one.
 */
#include <gtest/gtest.h>

#include "activities/host/LoadingDidatico.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "navigation/Loading.h"
#include "tests/support/CoreFixtures.h"

using meadow::LoadingDidatico;

namespace {

struct LoadingScene : ::testing::Test {
    std::shared_ptr<testsupport::LambdaSceneSource> scenes = std::make_shared<testsupport::LambdaSceneSource>();
    engine::World world;

    LoadingScene() {
        engine::Log::setSink(nullptr);
        scenes->add("LoadingJogos", [](engine::Scene& s, std::string&) {
            auto o = engine::SceneObject::create("Loading");
            // Starts disabled so that its wait does not begin until LoadingDidatico has chosen a
            // destination and enabled it.
            o->addComponent<meadow::Loading>().setEnabled(false);
            o->addComponent<LoadingDidatico>();
            s.addRoot(o);
            return true;
        });
        for (const char* name : {"MenuDidaticos", "Didaticos", "Game6_RA"})
            scenes->add(name, [](engine::Scene& s, std::string&) {
                s.addRoot(engine::SceneObject::create("Raiz"));
                return true;
            });
        world.setSceneSource(scenes);
        // Static flags survive from one test to the next, so each test starts from the plain route
        // to the host.
        LoadingDidatico::Menu = false;
        LoadingDidatico::CenaRA = false;
        LoadingDidatico::StrCenaRA.clear();
    }
    ~LoadingScene() override { engine::Log::restoreDefaultSink(); }

    // Opens "LoadingJogos" and tells where it led after `seconds`.
    std::string visit(double seconds = 2.7) {
        // Returns text that matches no scene name, so a failed opening shows up in the caller's
        // comparison. The default 2.7 s is 162 frames, a little past the 2.5 s the whole wait
        // takes.
        if (!world.openSceneNow("LoadingJogos")) return "not opened";
        testsupport::runFrames(world, static_cast<int>(seconds * 60 + 0.5));
        return world.activeSceneName();
    }
};

} // namespace

TEST_F(LoadingScene, LeadsToTheMenuOrTheHostByTheMenuFlag) {
    LoadingDidatico::Menu = true;
    EXPECT_EQ(visit(), "MenuDidaticos");
    LoadingDidatico::Menu = false;
    EXPECT_EQ(visit(), "Didaticos");
}

TEST_F(LoadingScene, WaitsHalfASecondThenTheLoadingScreensTwo) {
    LoadingDidatico::Menu = true;
    // 27 frames in, just short of the half second; the 6 frames below bring it to 33, or 0.55 s.
    EXPECT_EQ(visit(0.45), "LoadingJogos");
    auto* loading = world.findObjectOfType<meadow::Loading>();
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(loading->enabled());
    testsupport::runFrames(world, 6);
    EXPECT_TRUE(loading->enabled());
    EXPECT_EQ(loading->Cena, "MenuDidaticos");
    testsupport::runFrames(world, 110);  // 2.4 s in
    EXPECT_EQ(world.activeSceneName(), "LoadingJogos");
    // Frame 159, or 2.65 s, is past the half second and the two seconds together.
    testsupport::runFrames(world, 16);
    EXPECT_EQ(world.activeSceneName(), "MenuDidaticos");
}

TEST_F(LoadingScene, AnArPlayAgainIsUsedOnceThenTheMenuFlagRulesAgain) {
    LoadingDidatico::Menu = true;
    LoadingDidatico::CenaRA = true;
    LoadingDidatico::StrCenaRA = "Game6_RA";
    // Menu is set as well, so this also shows that the AR request goes first.
    EXPECT_EQ(visit(), "Game6_RA");
    EXPECT_FALSE(LoadingDidatico::CenaRA);
    EXPECT_EQ(LoadingDidatico::StrCenaRA, "");
    EXPECT_TRUE(LoadingDidatico::Menu) << "kept";
    EXPECT_EQ(visit(), "MenuDidaticos");
}
