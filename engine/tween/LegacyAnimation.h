#pragma once
// Plays named clips on its object, one at a time: play(name) starts that clip from its beginning
// in place of the one playing. A clip that does not loop stops at its end, leaving the object in
// its last pose. Enabling the component plays the default clip when playAutomatically is set;
// disabling it stops the playing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/tween/AnimationClip.h"

namespace engine {

class LegacyAnimation : public Component {
public:
    AssetRef<AnimationClip> clip;                // the default clip
    std::vector<AssetRef<AnimationClip>> clips;  // the clips it plays by name (besides the default)
    bool playAutomatically = true;

    // The default clip; false without one.
    bool play();
    // The clip of that name; false (logged) when there is none.
    bool play(std::string_view name);
    void stop();
    bool isPlaying() const { return playing_ != nullptr; }
    bool isPlaying(std::string_view name) const { return playing_ && playing_->name == name; }
    // The scene-file operations.
    void playDefault() { play(); }
    void playClip(const std::string& name) { play(name); }

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    bool start(const std::shared_ptr<AnimationClip>& clip);

    std::shared_ptr<const AnimationClip> playing_;
    float seconds_ = 0;
    ClipPose pose_;
};

} // namespace engine
