/*
 * Checks what the pupil sees when a scene can't be opened: one message box whose button leads back
 * to a screen that works. A scene source wraps the shipped one and fails the chosen names, so both
 * damaged and unknown scenes can be tried. Each test opens or loads a failing scene, runs frames
 * until the box appears, presses its button and looks at which scene is active. The way back
 * depends on what was open before, so the tests cover the menu, an activity's loading screen, a
 * world with no history and a source with no templates.
 */
#include <gtest/gtest.h>

#include <set>

#include "activities/host/LoadingDidatico.h"
#include "engine/ui/Button.h"
#include "navigation/menuPrincipal.h"
#include "shell/Mensagem.h"
#include "shell/Msg.h"
#include "shell/TelaNaoAbriu.h"
#include "tests/support/ShippedScenes.h"

using meadow::Mensagem;

namespace {

// The shipped scenes, some of them made unusable as a damaged file is.
class ScenesWithFaults : public engine::SceneSource {
public:
    explicit ScenesWithFaults(std::shared_ptr<engine::SceneFileSource> shipped) : shipped_(std::move(shipped)) {}
    // Read at every call, so a test can break or mend a scene while the world is running.
    std::set<std::string> broken;

    // A broken scene still counts as present, as a damaged file does. It fails only when built,
    // unlike an unknown name, which isn't there at all.
    bool has(const std::string& name) const override { return broken.count(name) || shipped_->has(name); }
    engine::Result<> build(const std::string& name, engine::Scene& scene) override {
        // Fails before the shipped source is asked, so nothing is added to the scene.
        if (broken.count(name)) return engine::Failure{"scenes/" + name + ".json: line 3: syntax error"};
        return shipped_->build(name, scene);
    }
    std::string firstScene() const override { return shipped_->firstScene(); }
    // Templates are passed on even while scenes are broken, so the message box can still be made
    // from its own.
    engine::Result<engine::SceneObject*> templateRoot(const std::string& name) override {
        return shipped_->templateRoot(name);
    }

private:
    std::shared_ptr<engine::SceneFileSource> shipped_;
};

struct SceneThatFails : testsupport::ShippedScenes {
    // Wraps the base fixture's scene source, which exists by now because the base is built first.
    std::shared_ptr<ScenesWithFaults> faults = std::make_shared<ScenesWithFaults>(scenes);

    SceneThatFails() {
        world.setSceneSource(faults);
        // With a user stored, menuPrincipal opens on the menu instead of the login panel.
        fresh.store().setString("usuario", "ana");
        fresh.store().setString("primeiravezmenu", "S");
        // A static flag that outlives each test, so it is set to a known value here.
        meadow::LoadingDidatico::Menu = false;
    }
    // The boxes on screen that tell of a scene that did not open.
    std::vector<meadow::Msg*> messages() {
        // Matches on the text, so boxes with another message aren't counted, and a box without a
        // text is skipped.
        std::vector<meadow::Msg*> out;
        for (auto* msg : world.findObjectsOfType<meadow::Msg>())
            if (msg->Texto && msg->Texto->text == Mensagem::TELA_NAO_ABRIU) out.push_back(msg);
        return out;
    }
    // Checks the one message and its button's label, then taps the button.
    void tapBack() {
        auto shown = messages();
        ASSERT_EQ(shown.size(), 1u);
        auto* label = shown.front()->BtnOK->getComponentInChildren<engine::Text>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, Mensagem::VOLTAR);
        shown.front()->BtnOK->getComponent<engine::Button>()->press();
        // The press asks for the scene change; these frames carry it out before the caller looks
        // at the active scene.
        frames(2);
    }
    meadow::menuPrincipal& menu() { return *world.findObjectsOfType<meadow::menuPrincipal>().at(0); }
};

} // namespace

TEST_F(SceneThatFails, FromTheMainMenuShowsTheMessageOverItAndGoesBackToIt) {
    const struct {
        const char* what;
        std::string scene;
        bool throughLoading;
    } cases[] = {
        {"a damaged file through the loading screen", "PixelGame", true},
        {"a name not in the build through the loading screen", "NaoExiste", true},
        {"an empty name through the loading screen", "", true},
        {"a damaged file changed to at once", "PixelGame", false},
        {"a name not in the build changed to at once", "NaoExiste", false},
    };
    // Only this name is damaged. "NaoExiste" and the empty name fail because no source has them.
    faults->broken = {"PixelGame"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(world.openSceneNow("menuPrincipal"));
        frames(2);
        if (c.throughLoading)
            menu().CarregaCena(c.scene);
        else
            engine::Scenes::load(c.scene);
        // Leaves time for the loading screen to run before it reaches the failing scene. The
        // direct rows get the same wait.
        seconds(3);
        EXPECT_EQ(world.activeSceneName(), "menuPrincipal");
        EXPECT_EQ(world.find("TelaLoading") != nullptr, c.throughLoading) << "the loading screen stays under the box";
        // A second failure behind the box adds no other box.
        engine::Scenes::load(c.scene);
        frames(2);
        tapBack();
        EXPECT_EQ(world.activeSceneName(), "menuPrincipal");
        EXPECT_TRUE(messages().empty());
        // Going back opens the menu afresh: the loading screen, which was left under the box, must
        // be gone with it.
        EXPECT_EQ(world.find("TelaLoading"), nullptr);
        EXPECT_NE(world.find("CanvasMenu/Menu"), nullptr);
    }
}

TEST_F(SceneThatFails, BehindTheActivityLoadingHopGoesBackToTheScreenBeforeIt) {
    faults->broken = {"MenuDidaticos"};
    ASSERT_TRUE(world.openSceneNow("menuPrincipal"));
    frames(2);
    // This button first opens LoadingJogos, which then fails to load MenuDidaticos. Going back
    // must skip LoadingJogos, since returning to it would only start the same failing load again.
    menu().BotoesMenu.at(1)->getComponent<engine::Button>()->press();
    seconds(4);
    EXPECT_EQ(world.activeSceneName(), "LoadingJogos");
    tapBack();
    EXPECT_EQ(world.activeSceneName(), "menuPrincipal");
}

TEST_F(SceneThatFails, WithNoScreenBeforeGoesToTheLoginPanelOrToTheOpeningWhenThatFailed) {
    const struct {
        const char* scene;
        const char* back;
    } cases[] = {{"NaoExiste", "menuPrincipal"}, {"menuPrincipal", "Abertura"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // Broken for both rows at first, then mended for the first one. That row can fall back on
        // menuPrincipal, while in the second menuPrincipal is itself the failing scene and the way
        // back must be the opening.
        faults->broken = {"menuPrincipal"};
        // With no user stored, menuPrincipal shows its login panel, which is checked at the end.
        fresh.store().setString("usuario", "");
        if (std::string(c.scene) == "NaoExiste") faults->broken.clear();
        engine::World first;  // a fresh run: nothing opened before
        first.setSceneSource(faults);
        EXPECT_FALSE(first.openSceneNow(c.scene));
        // The fixture's own frames drive its own world, so this separate one is run by hand.
        testsupport::runFrames(first, 2);
        auto shown = first.findObjectsOfType<meadow::Msg>();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.front()->Texto->text, Mensagem::TELA_NAO_ABRIU);
        shown.front()->BtnOK->getComponent<engine::Button>()->press();
        testsupport::runFrames(first, 2);
        EXPECT_EQ(first.activeSceneName(), c.back);
        if (std::string(c.back) == "menuPrincipal") {
            EXPECT_NE(first.find("PainelLogin"), nullptr);
        }
    }
}

// The source knows a single scene and no message box template, so the box has to be built without
// one. It must still carry the same text, label and working button as the shipped box.
TEST(SceneThatFailsWithoutTemplates, ShowsAPlainBoxThatStillGoesBack) {
    // Silences the log, since the failure below is expected; the last line of the test restores
    // it.
    engine::Log::setSink(nullptr);
    auto source = std::make_shared<testsupport::LambdaSceneSource>();
    source->add("Menu", [](engine::Scene& s, std::string&) {
        s.addRoot(engine::SceneObject::create("MenuRaiz"));
        return true;
    });
    engine::World world;
    world.setSceneSource(source);
    ASSERT_TRUE(world.openSceneNow("Menu"));
    // The load is only asked for here and fails during the frames that follow, with "Menu" still
    // open as the screen to return to.
    world.loadScene("Nada");
    testsupport::runFrames(world, 2);
    auto shown = world.findObjectsOfType<meadow::Msg>();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front()->Texto->text, Mensagem::TELA_NAO_ABRIU);
    EXPECT_EQ(shown.front()->BtnOK->getComponentInChildren<engine::Text>()->text, Mensagem::VOLTAR);
    shown.front()->BtnOK->getComponent<engine::Button>()->press();
    testsupport::runFrames(world, 2);
    EXPECT_EQ(world.activeSceneName(), "Menu");
    EXPECT_TRUE(world.findObjectsOfType<meadow::Msg>().empty());
    engine::Log::restoreDefaultSink();
}
