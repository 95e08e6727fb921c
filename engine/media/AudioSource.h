#pragma once
// Plays clips from a scene object. Whether a clip is still playing is judged on the clock
// (unscaled time since it started against its length), so headless runs on the virtual clock
// see exactly what a pupil would hear, whatever the real mixer does.
//
// With playOnAwake the clip plays each time the source is enabled (its object shown, or the
// component switched on), and disabling it stops it.
//
// A clip still decoding on a worker when it is played starts sounding at the end of that frame,
// so the frame (its pictures decoding meanwhile, as on the first screen) does not wait for it;
// it counts as playing, and its time runs, from the moment it was played. While the device opens
// in the background (a window's start), it starts at the first frame its sound is ready.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Sequence.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioDevice.h"

namespace engine {

class AudioSource : public Component {
public:
    AssetRef<AudioClip> clip;
    bool playOnAwake = false;
    bool loop = false;
    float volume = 1.0f;
    bool mute = false;

    void play();
    void playOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);
    void playOneShot(const AssetRef<AudioClip>& oneShot) {
        if (oneShot) playOneShot(*oneShot);
    }
    void stop();
    bool isPlaying() const;
    // Seconds into the main clip.
    double time() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    struct Playing {
        Voice voice;
        double startedAt = 0;
        double length = 0;
        bool loops = false;
        std::shared_ptr<AudioClip> waiting;  // played, to sound at the end of the frame
        PlayOptions options;
    };
    bool live(const Playing& p) const;
    Sequence soundAtEndOfFrame(std::uint64_t play);

    std::uint64_t plays_ = 0;
    Playing main_;
    std::vector<Playing> oneShots_;
};

} // namespace engine
