/*
 * Plays a component's main clip and any number of overlaid one-shots, and judges by the unscaled
 * clock, not by the device, whether they are still going. A clip that is already decoded starts at
 * once in play(); one still decoding is parked in main_.waiting and started by a sequence at the
 * end of the frame or later. plays_ numbers the requests, so a sequence overtaken by stop() or
 * another play() gives up.
 */
#include "engine/media/AudioSource.h"

#include <algorithm>
#include <utility>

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

// A loop is live until stopped; otherwise a 2 s sound started at 10.0 is live at 11.9 and over at
// 12.0. For a waiting clip, asking the length may block until it is decoded.
bool AudioSource::live(const Playing& p) const {
    const double length = p.waiting ? p.waiting->lengthSeconds() : p.length;
    if (length <= 0 && !p.loops) return false;
    return p.loops || Time::unscaledTime() - p.startedAt < length;
}

void AudioSource::play() {
    // Runs before the checks, so playing without a clip or while disabled still silences the
    // previous sound.
    stop();
    if (!clip || !enabled()) return;
    PlayOptions options;
    options.loops = loop ? -1 : 0;
    options.volume = mute ? 0.0f : volume;
    main_.startedAt = Time::unscaledTime();
    main_.loops = loop;
    if (clip->decoding()) {
        main_.waiting = clip.value;
        main_.options = options;
        // The sequence keeps this number: if it is 6 and stop() then makes plays_ 7, the sequence
        // ends without a sound.
        startSequence(soundAtEndOfFrame(++plays_));
        return;
    }
    main_.voice = AudioDevice::instance().play(*clip, options);
    main_.length = clip->lengthSeconds();
}

Sequence AudioSource::soundAtEndOfFrame(std::uint64_t play) {
    co_await endOfFrame();
    // A device opening in the background (a window's start) holds no frame for a sound: it
    // starts in the first frame it is ready.
    while (play == plays_ && main_.waiting && AudioDevice::instance().openedInBackground() &&
           main_.waiting->decodingOnWorker())
        co_await nextFrame();
    // Stopped, or played again, since.
    if (play != plays_ || !main_.waiting) co_return;
    // Clearing waiting makes live() use the stored length from here on.
    const auto sound = std::exchange(main_.waiting, nullptr);
    main_.voice = AudioDevice::instance().play(*sound, main_.options);
    main_.length = sound->lengthSeconds();
}

void AudioSource::playOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!enabled()) return;
    // Finished entries are dropped here, so the list does not grow with each shot over the
    // source's life.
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
    // Cancels a sequence still waiting to start the sound, which has no valid voice to stop yet.
    ++plays_;
    // One-shots overlay the source and are not stopped by it, as on the usual engines.
}

bool AudioSource::isPlaying() const {
    if (live(main_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const Playing& p) { return live(p); });
}

// Counts from play() and does not wrap for loops: a 2 s loop reads 5 after five seconds.
double AudioSource::time() const { return live(main_) ? Time::unscaledTime() - main_.startedAt : 0.0; }

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
    auto& device = AudioDevice::instance();
    // Entries may have ended and lost their channel to another sound; the serial check in the
    // device leaves that sound alone.
    for (auto& p : oneShots_) device.stop(p.voice);
    oneShots_.clear();
}

void AudioSource::onDestroy() { onDisable(); }

} // namespace engine
