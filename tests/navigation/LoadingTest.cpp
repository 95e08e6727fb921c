#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "navigation/Loading.h"
#include "navigation/loading_barra.h"
#include "tests/support/CoreFixtures.h"

using engine::World;

namespace {

// Keeps what a text showed when its scene closes.
class LastText : public engine::Component {
public:
    explicit LastText(std::string* out) : out_(out) {}
    void onDisable() override { *out_ = object().getComponent<engine::Text>()->text; }

private:
    std::string* out_;
};

struct LoadingScreen : ::testing::Test {
    std::string lastText;
    std::vector<float> barValues;  // every value the bar was given; outlives the world
    std::shared_ptr<testsupport::LambdaSceneSource> scenes = std::make_shared<testsupport::LambdaSceneSource>();
    World world;
    engine::SceneObject* screen = nullptr;
    meadow::Loading* loading = nullptr;
    engine::Slider* bar = nullptr;

    LoadingScreen() {
        engine::Log::setSink(nullptr);
        scenes->add("Destino", [](engine::Scene& s, std::string&) {
            s.addRoot(engine::SceneObject::create("DestinoRaiz"));
            return true;
        });
        world.setSceneSource(scenes);
        auto& barObject = world.createObject("Barra");
        barObject.addRect();
        bar = &barObject.addComponent<engine::Slider>();
        screen = &world.createObject("CanvasLoad");
        screen->setActive(false);
        loading = &screen->addComponent<meadow::Loading>();
        loading->Barra = *bar;
        bar->valueChanged.connect([this](float v) { barValues.push_back(v); });
    }
    ~LoadingScreen() override { engine::Log::restoreDefaultSink(); }
    void seconds(double s) { testsupport::runFrames(world, static_cast<int>(s * 60 + 0.5)); }
};

} // namespace

TEST_F(LoadingScreen, LoadsTheSceneTwoSecondsAfterActivationWithTheBarFilling) {
    screen->setActive(true);
    loading->Cena = "Destino";  // set right after the activation, as callers do
    seconds(1.95);
    EXPECT_EQ(world.activeSceneName(), "");
    EXPECT_TRUE(barValues.empty());
    seconds(0.2);  // the load starts, is read (0.9 of the way: a full bar) and opens
    EXPECT_EQ(world.activeSceneName(), "Destino");
    EXPECT_EQ(barValues, std::vector<float>{1.0f});  // the bar's scene is gone now: only the record remains
}

TEST_F(LoadingScreen, DeactivatedWithinItsWaitLoadsNothingAndStartsAnewWhenActivatedAgain) {
    loading->Cena = "Destino";
    screen->setActive(true);
    seconds(0.1);
    screen->setActive(false);
    seconds(3);
    EXPECT_EQ(world.activeSceneName(), "");
    screen->setActive(true);
    seconds(1.9);
    EXPECT_EQ(world.activeSceneName(), "");
    seconds(0.3);
    EXPECT_EQ(world.activeSceneName(), "Destino");
}

TEST_F(LoadingScreen, AnUnknownSceneLeavesTheScreenUp) {
    loading->Cena = "";
    screen->setActive(true);
    seconds(3);
    EXPECT_EQ(world.activeSceneName(), "");
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_TRUE(engine::Log::contains("not opened"));
}

TEST_F(LoadingScreen, LoadingBarHoldsTheSceneUntilReadThenShowsLoading) {
    auto& ui = world.createObject("LoadingUI");
    ui.setActive(false);
    auto& textObject = world.createObject("Texto");
    textObject.addRect();
    auto& text = textObject.addComponent<engine::Text>();
    auto& holder = world.createObject("Barra2");
    auto& barra = holder.addComponent<meadow::loading_barra>();
    barra.loadingUI = ui;
    barra.loadingText = text;
    barra.loadingProgbar = *bar;
    // Its start asks for "Selfie", which this build of scenes lacks: the bar stays.
    world.frame(1.0 / 60);
    EXPECT_TRUE(ui.activeSelf());
    EXPECT_EQ(text.text, "LOADING...");
    textObject.addComponent<LastText>(&lastText);
    barra.ChangeScene("Destino");
    seconds(1.1);
    EXPECT_EQ(world.activeSceneName(), "Destino");
    EXPECT_EQ(lastText, "LOADING");  // what the text showed as its scene closed
    EXPECT_TRUE(engine::Log::contains("Loading progress: 0.9"));
}
