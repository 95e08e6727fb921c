#pragma once
// A loading bar that holds the new scene until it is read, then lets it open.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace meadow {

class loading_barra : public engine::Component {
public:
    engine::ObjectRef loadingUI;
    engine::Ref<engine::Slider> loadingProgbar;
    engine::Ref<engine::Text> loadingText;

    void start() override;
    void update() override;
    void ChangeScene(const std::string& sceneName);

private:
    engine::Sequence Carrega(std::string sceneName);

    std::shared_ptr<engine::SceneLoad> sceneAO;
};

} // namespace meadow
