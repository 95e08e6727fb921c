/*
 * Loads a scene behind a progress bar, beginning with "Selfie" as soon as the component starts.
 * ChangeScene shows the bar and starts Carrega, which keeps the running load in sceneAO; update
 * reads the same sceneAO to move the bar.
 */
#include "navigation/loading_barra.h"

#include "engine/core/Reflection.h"

namespace meadow {

static const engine::Registration<loading_barra> registration("loading_barra", [](engine::TypeBuilder<loading_barra>& t) {
    t.field("loadingUI", &loading_barra::loadingUI)
        .field("loadingProgbar", &loading_barra::loadingProgbar)
        .field("loadingText", &loading_barra::loadingText);
    t.op("ChangeScene", &loading_barra::ChangeScene);
});

void loading_barra::start() { ChangeScene("Selfie"); }

void loading_barra::ChangeScene(const std::string& sceneName) {
    if (auto* ui = loadingUI.get()) ui->setActive(true);
    if (auto* text = loadingText.get()) text->setText("LOADING...");
    startSequence(Carrega(sceneName));
}

// Takes the name by value so that the sequence owns its copy; a reference could dangle after the 1
// s wait.
engine::Sequence loading_barra::Carrega(std::string sceneName) {
    co_await engine::waitSeconds(1.0f);
    sceneAO = engine::Scenes::loadAsync(sceneName);
    sceneAO->setAllowSceneActivation(false);
    while (!sceneAO->isDone()) {
        const float progress = sceneAO->progress();
        if (auto* bar = loadingProgbar.get()) bar->setValue(progress);
        // From 0.9 on the bar is shown full and the scene may open; this can repeat each frame
        // until the load is done.
        if (progress >= 0.9f) {
            if (auto* bar = loadingProgbar.get()) bar->setValue(1.0f);
            if (auto* text = loadingText.get()) text->setText("LOADING");
            sceneAO->setAllowSceneActivation(true);
        }
        engine::Log::info(engine::concat("Loading progress: ", progress));
        co_await engine::nextFrame();
    }
}

void loading_barra::update() {
    // sceneAO is empty until the first wait of Carrega ends.
    if (!sceneAO || sceneAO->isDone()) return;
    engine::Log::info(engine::concat("Loading progress: ", sceneAO->progress()));
    if (auto* bar = loadingProgbar.get()) bar->setValue(sceneAO->progress());
}

} // namespace meadow
