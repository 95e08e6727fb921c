#pragma once
// When a scene does not open (its file is damaged, or no scene of the build has that name), the
// pupil is not left on a black screen or on a loading screen that waits for good: a message box
// over what is open says so, and its button goes back to the screen before, or to the login
// panel's scene when there is none. It serves every world, for every way a scene is changed.
// The button never leads back into the same failure: not to a scene that failed, nor to one it
// already offered for this failure, until the pupil has reached a screen again. With nowhere
// left to go, the box says so and its button closes the app.
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace meadow {

class TelaNaoAbriu : public engine::WorldSystem {
public:
    // Scenes that only lead on to another by themselves: never a screen to go back to.
    static bool ePassagem(const std::string& cena);

    void sceneOpened(engine::World& world, engine::Scene& scene) override;
    void sceneFailed(engine::World& world, const std::string& scene, const engine::Failure& why) override;
    // The message is shown here, outside the scene queue's work.
    void update(engine::World& world) override;

    // Where the button leads after `falhou` did not open: the latest screen opened other than
    // it, else "menuPrincipal", else the build's first scene, leaving out the scenes that failed
    // and those offered for `falhou` before; "" when there is nowhere to go.
    std::string cenaDeVolta(const engine::World& world, const std::string& falhou) const;

private:
    void mostra(engine::World& world, const std::string& falhou);

    std::deque<std::string> abertas_;    // scenes opened, the latest last
    // Since the pupil was last on a screen (not a passage): the scenes that failed, and where
    // the button of each failure led.
    std::set<std::string> falhadas_;
    std::set<std::pair<std::string, std::string>> oferecidas_;
    std::optional<std::string> falhou_;  // waiting for its message ("" too: an empty Cena)
    engine::ObjectRef caixa_;            // the box on screen
};

} // namespace meadow
