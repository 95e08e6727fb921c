#include "engine/media/AudioSource.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

static const Registration<AudioSource> registration("AudioSource", [](TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .field("mute", &AudioSource::mute);
    t.op("Play", &AudioSource::play).op("Stop", &AudioSource::stop);
});

bool AudioSource::live(const Playing& p) const {
    if (p.length <= 0 && !p.loops) return false;
    return p.loops || Time::unscaledTime() - p.startedAt < p.length;
}

void AudioSource::play() {
    stop();
    if (!clip || !enabled()) return;
    auto& device = AudioDevice::instance();
    PlayOptions options;
    options.loops = loop ? -1 : 0;
    options.volume = mute ? 0.0f : volume;
    main_.voice = device.play(*clip, options);
    main_.startedAt = Time::unscaledTime();
    main_.length = clip->lengthSeconds();
    main_.loops = loop;
}

void AudioSource::playOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!enabled()) return;
    std::erase_if(oneShots_, [&](const Playing& p) { return !live(p); });
    Playing p;
    p.voice = AudioDevice::instance().playOneShot(oneShot, mute ? 0.0f : volume * volumeScale);
    p.startedAt = Time::unscaledTime();
    p.length = oneShot.lengthSeconds();
    oneShots_.push_back(p);
}

void AudioSource::stop() {
    auto& device = AudioDevice::instance();
    if (main_.voice.valid()) device.stop(main_.voice);
    main_ = {};
    // One-shots overlay the source and are not stopped by it, as on the usual engines.
}

bool AudioSource::isPlaying() const {
    if (live(main_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const Playing& p) { return live(p); });
}

double AudioSource::time() const { return live(main_) ? Time::unscaledTime() - main_.startedAt : 0.0; }

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
    auto& device = AudioDevice::instance();
    for (auto& p : oneShots_) device.stop(p.voice);
    oneShots_.clear();
}

void AudioSource::onDestroy() { onDisable(); }

} // namespace engine
