/*
 * Checks how scenes are opened, replaced, added, unloaded and loaded in the background. Fixture
 * gives the world a source of named build functions, and a build fills a scene and returns true,
 * or sets an error and returns false. openSceneNow acts within the call, while the other requests
 * need frames to be run. Some outcomes are read from the world and the log, others from the
 * operation that loadSceneAsync returns or from a system that hears of openings and failures.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "engine/core/BackgroundWork.h"

#include "engine/core/World.h"
#include "tests/support/CoreFixtures.h"

using engine::World;
using testsupport::Recorder;

namespace {

struct Fixture {
    std::vector<std::string> journal;  // outlives the world
    World world;
    std::shared_ptr<testsupport::LambdaSceneSource> source = std::make_shared<testsupport::LambdaSceneSource>();

    Fixture() {
        engine::Log::setSink(nullptr);
        // Each build keeps its own copy of the name, since it runs long after this loop has ended,
        // and reaches the journal through the fixture.
        for (std::string name : {"Menu", "Game", "Overlay"})
            source->add(name, [this, name](engine::Scene& scene, std::string&) {
                auto root = engine::SceneObject::create(name + "Root");
                root->addComponent<Recorder>(&journal, name);
                scene.addRoot(root);
                return true;
            });
        source->add("Broken", [](engine::Scene& scene, std::string& error) {
            // The root is added before the build fails, so a test can see that a half-built scene
            // does not reach the world.
            scene.addRoot(engine::SceneObject::create("Half"));
            error = "bad field";
            return false;
        });
        world.setSceneSource(source);
    }
    // The sink is shared by the whole program, so it is put back for the tests that follow.
    ~Fixture() { engine::Log::restoreDefaultSink(); }
};

} // namespace

TEST(SceneLoad, LoadAtOnceTakesEffectAtTheEndOfTheFrameAndReplaces) {
    Fixture f;
    ASSERT_TRUE(f.world.openSceneNow("Menu"));
    EXPECT_EQ(f.world.activeSceneName(), "Menu");
    f.world.loadScene("Game");
    // loadScene only files the request; the open scene stays in place until the frame runs.
    EXPECT_EQ(f.world.activeSceneName(), "Menu");
    f.world.frame(0.01);
    EXPECT_EQ(f.world.activeSceneName(), "Game");
    EXPECT_EQ(f.world.find("MenuRoot"), nullptr);
    EXPECT_NE(f.world.find("GameRoot"), nullptr);
    // Replacing a scene destroys its objects through their normal callbacks, so Menu's recorder
    // gets its destroy.
    EXPECT_NE(std::find(f.journal.begin(), f.journal.end(), "Menu.destroy"), f.journal.end());
}

TEST(SceneLoad, HeldBackgroundLoadStopsAtNineTenthsUntilReleased) {
    Fixture f;
    f.world.openSceneNow("Menu");
    auto op = f.world.loadSceneAsync("Game");
    // Set before the first frame, so the load cannot open the scene before the hold is in place.
    op->setAllowSceneActivation(false);
    EXPECT_EQ(op->progress(), 0.0f);
    testsupport::runFrames(f.world, 10);
    // The last tenth stands for the opening itself: a finished build waits at 0.9 and goes to 1
    // when the scene opens.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(f.world.activeSceneName(), "Menu");
    EXPECT_EQ(f.world.find("GameRoot"), nullptr);  // built but not open
    op->setAllowSceneActivation(true);
    f.world.frame(0.01);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(f.world.activeSceneName(), "Game");
}

TEST(SceneLoad, AdditiveLoadAndUnloadByName) {
    Fixture f;
    f.world.openSceneNow("Menu");
    f.world.loadScene("Overlay", engine::LoadMode::Additive);
    f.world.frame(0.01);
    // An additive scene joins the open one without becoming the active scene.
    EXPECT_EQ(f.world.activeSceneName(), "Menu");
    EXPECT_NE(f.world.find("OverlayRoot"), nullptr);
    EXPECT_NE(f.world.find("MenuRoot"), nullptr);
    f.world.unloadScene("Overlay");
    f.world.frame(0.01);
    EXPECT_EQ(f.world.find("OverlayRoot"), nullptr);
    EXPECT_NE(f.world.find("MenuRoot"), nullptr);
}

TEST(SceneLoad, AFailedBuildOpensNothingAndKeepsTheOpenScene) {
    Fixture f;
    f.world.openSceneNow("Menu");
    f.world.loadScene("Broken");
    // Two failing requests in one frame: each leaves its own line in the log, and neither closes
    // Menu.
    f.world.loadScene("Missing");
    f.world.frame(0.01);
    EXPECT_EQ(f.world.activeSceneName(), "Menu");
    EXPECT_EQ(f.world.find("Half"), nullptr);
    EXPECT_TRUE(engine::Log::contains("scene \"Broken\" not opened: bad field"));
    EXPECT_TRUE(engine::Log::contains("no scene named \"Missing\""));
    auto op = f.world.loadSceneAsync("Broken");
    f.world.frame(0.01);
    // A failed load also counts as done, so code waiting on isDone comes to an end and has to ask
    // failed() as well.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
}

namespace {
int g_survivor = 0;  // a static member survives scene changes
class Bumps : public engine::Component {
public:
    void start() override { ++g_survivor; }
};
} // namespace

TEST(SceneLoad, StaticStateSurvivesAndSceneStartsAnew) {
    Fixture f;
    f.source->add("Counter", [](engine::Scene& scene, std::string&) {
        auto root = engine::SceneObject::create("C");
        root->addComponent<Bumps>();
        scene.addRoot(root);
        return true;
    });
    g_survivor = 0;
    f.world.openSceneNow("Counter");
    f.world.frame(0.01);
    // This load takes effect at the end of the next frame, and the new scene's start runs in the
    // frame after that. Hence two frames follow, and the count goes from 1 to 2.
    f.world.loadScene("Counter");
    f.world.frame(0.01);
    f.world.frame(0.01);
    EXPECT_EQ(g_survivor, 2);
}

// Two jobs the build starts; the test lets each finish in turn.
TEST(SceneLoad, InRealTimeABackgroundLoadOpensOnceTheWorkItsBuildStartedIsDone) {
    Fixture f;
    std::promise<void> first, second;
    // Shared futures can be copied, so each job holds its own and blocks until the test sets the
    // matching promise.
    std::shared_future<void> firstGo = first.get_future().share(), secondGo = second.get_future().share();
    f.source->add("Busy", [&](engine::Scene& scene, std::string&) {
        scene.addRoot(engine::SceneObject::create("BusyRoot"));
        engine::BackgroundWork::run([go = firstGo] { go.wait(); });
        engine::BackgroundWork::run([go = secondGo] { go.wait(); });
        return true;
    });
    // The jobs wait for promises that this same thread sets further down, so a frame that waited
    // for the jobs would never return.
    f.world.setWaitsForBackgroundWork(false);
    f.world.openSceneNow("Menu");
    auto op = f.world.loadSceneAsync("Busy");
    testsupport::runFrames(f.world, 3);
    EXPECT_EQ(op->progress(), 0.0f);  // built, its work not begun to end
    EXPECT_EQ(f.world.activeSceneName(), "Menu");

    // The job ends on another thread at a time of its own, so the loop below watches the progress
    // instead of counting frames.
    first.set_value();
    while (op->progress() < 0.45f) std::this_thread::yield();  // the bar moves with the work
    testsupport::runFrames(f.world, 2);
    // One of two jobs is done, which fills half of the nine tenths: 0.9 * 1 / 2 = 0.45. More
    // frames do not move it.
    EXPECT_FLOAT_EQ(op->progress(), 0.45f);
    EXPECT_EQ(f.world.activeSceneName(), "Menu");
    second.set_value();
    while (op->progress() < 0.9f) std::this_thread::yield();
    // With both jobs done and no hold set, one frame is enough to open the scene.
    testsupport::runFrames(f.world, 1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(f.world.activeSceneName(), "Busy");
}

namespace {
// Writes what the world tells its systems about scenes.
struct SceneListener : engine::WorldSystem {
    std::vector<std::string> heard;
    void sceneOpened(World& world, engine::Scene& scene) override {
        // The active name is written down too, to show that the new scene is already active when
        // systems hear of it.
        heard.push_back("opened " + scene.name() + " active " + world.activeSceneName());
    }
    void sceneFailed(World&, const std::string& scene, const engine::Failure& why) override {
        heard.push_back("failed " + scene + ": " + why.reason);
    }
};
} // namespace

TEST(SceneLoad, SystemsHearOfEveryOpeningAndFailureAndABackgroundLoadKeepsTheReason) {
    Fixture f;
    auto listener = std::make_shared<SceneListener>();
    f.world.addSystem(listener);
    EXPECT_TRUE(f.world.openSceneNow("Menu"));
    EXPECT_FALSE(f.world.openSceneNow("Missing"));
    f.world.loadScene("Broken");
    auto op = f.world.loadSceneAsync("Missing");
    f.world.frame(0.01);
    ASSERT_TRUE(op->isDone());
    // The reason stays with the operation after the frame that reported the failure.
    EXPECT_EQ(op->result().error(), "no scene named \"Missing\"");
    auto good = f.world.loadSceneAsync("Game");
    // Gives the load up to three frames, so the test does not depend on the exact one in which it
    // opens.
    for (int i = 0; i < 3 && !good->isDone(); ++i) f.world.frame(0.01);
    EXPECT_TRUE(good->result().ok());
    // The immediate openings are heard first, then the requests in the order they were made.
    // Opening a missing scene is reported in the same words whether done at once or in the
    // background.
    const std::vector<std::string> expected = {
        "opened Menu active Menu",  "failed Missing: no scene named \"Missing\"", "failed Broken: bad field",
        "failed Missing: no scene named \"Missing\"", "opened Game active Game"};
    EXPECT_EQ(listener->heard, expected);
}
