#include "engine/media/AudioDevice.h"

#include "engine/core/Log.h"
#include "engine/media/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace engine {
namespace {

int mixVolume(float volume) {
    if (!(volume > 0.0f)) return 0; // also NaN
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

bool envIs(const char* name, std::string_view value) {
    const char* v = std::getenv(name);
    return v && value == v;
}

} // namespace

AudioDevice& AudioDevice::instance() {
    static AudioDevice device;
    return device;
}

AudioDevice& AudioDevice::init(const Options& options) {
    AudioDevice& device = instance();
    if (!device.open_) device.open(options);
    return device;
}

void AudioDevice::shutdown() { instance().close(); }

AudioDevice::~AudioDevice() { close(); }

void AudioDevice::open(const Options& options) {
    const char* requested = std::getenv("SDL_AUDIODRIVER");
    const bool hasRequest = requested && *requested;
    const bool tryReal = hasRequest || !envIs("MEADOW_HEADLESS", "1");
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        Log::warning(concat("audio: no OGG decoder (", Mix_GetError(), "); OGG clips will not load"));
    }
    std::string why = "headless run";
    if (tryReal) {
        std::string error;
        if (tryOpen(options, false, error)) {
            Log::info(concat("audio: ", isSilent() ? "mixing silently on the dummy driver" : "playing on driver " + driver_,
                             " (", format_.frequency, " Hz, ", format_.channels, " channels)"));
            return;
        }
        why = hasRequest ? concat("audio driver '", requested, "' failed (", error, ")")
                         : concat("no audio device (", error, ")");
    }

    std::string dummyError;
    if (tryOpen(options, true, dummyError)) {
        // Expected in a headless run; worth a warning when a real device was wanted.
        Log::write(tryReal ? LogLevel::Warning : LogLevel::Info,
                   concat("audio: ", why, "; mixing silently on the dummy driver (", format_.frequency, " Hz, ",
                          format_.channels, " channels)"));
        return;
    }
    Mix_Quit();
    Log::error(concat("audio: ", why, ", and the dummy driver failed too (", dummyError,
                      "); nothing will sound and OGG clips report no length"));
}

bool AudioDevice::tryOpen(const Options& options, bool forceDummy, std::string& why) {
    // The override beats the SDL_AUDIODRIVER variable; reset at once so a later opening sees it again.
    if (forceDummy) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool sdlReady = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (forceDummy) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!sdlReady) {
        why = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, options.channels, options.chunkSize) != 0) {
        why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }

    // The device may have settled on another rate or channel count; lengths use what it chose.
    int frequency = 0;
    int channels = 0;
    Uint16 sampleFormat = 0;
    Mix_QuerySpec(&frequency, &sampleFormat, &channels);
    format_ = {frequency, channels, SDL_AUDIO_BITSIZE(sampleFormat) / 8};
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : "unknown";

    const int mixChannels = std::clamp(options.mixChannels, 1, kMaxMixChannels);
    Mix_AllocateChannels(mixChannels);
    channels_.assign(static_cast<std::size_t>(mixChannels), Channel{});
    open_ = true;
    ++session_;
    return true;
}

void AudioDevice::close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    channels_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
    driver_.clear();
    format_ = {};
}

int AudioDevice::freeChannel() {
    const int count = channelCount();
    for (int i = 0; i < count; ++i) {
        if (!Mix_Playing(i)) return i;
    }
    if (count >= kMaxMixChannels) return -1;
    const int grown = std::min(count * 2, kMaxMixChannels);
    Mix_AllocateChannels(grown);
    channels_.resize(static_cast<std::size_t>(grown));
    return count;
}

Voice AudioDevice::play(const AudioClip& clip, const PlayOptions& options) {
    if (!open_) return {};
    if (!clip.chunk_ || clip.deviceSession_ != session_) {
        Log::warning(concat("audio: clip '", clip.name(), "' was not loaded for the open device; not played"));
        return {};
    }
    int channel = options.channel;
    if (channel == PlayOptions::kAnyFreeChannel) {
        channel = freeChannel();
        if (channel < 0) {
            Log::warning(concat("audio: all ", channelCount(), " channels are busy; clip '", clip.name(), "' not played"));
            return {};
        }
    } else if (channel < 0 || channel >= kMaxMixChannels) {
        Log::warning(concat("audio: no channel ", channel, " (0..", kMaxMixChannels - 1, "); clip '", clip.name(),
                            "' not played"));
        return {};
    } else if (channel >= channelCount()) {
        Mix_AllocateChannels(channel + 1);
        channels_.resize(static_cast<std::size_t>(channel) + 1);
    }

    Mix_HaltChannel(channel);
    Mix_Volume(channel, mixVolume(options.volume));
    Channel& slot = channels_[static_cast<std::size_t>(channel)];
    if (Mix_PlayChannel(channel, clip.chunk_.get(), std::max(options.loops, -1)) < 0) {
        Log::warning(concat("audio: cannot play clip '", clip.name(), "': ", Mix_GetError()));
        slot.chunk.reset();
        return {};
    }
    slot.chunk = clip.chunk_;
    slot.serial = nextSerial_++;
    return {channel, slot.serial};
}

Voice AudioDevice::playOneShot(const AudioClip& clip, float volume) {
    PlayOptions options;
    options.volume = volume;
    return play(clip, options);
}

bool AudioDevice::current(Voice voice) const {
    return open_ && voice.valid() && voice.channel < channelCount() &&
           channels_[static_cast<std::size_t>(voice.channel)].serial == voice.serial;
}

void AudioDevice::stop(Voice voice) {
    if (current(voice)) stopChannel(voice.channel);
}

void AudioDevice::stopChannel(int channel) {
    if (!open_ || channel < 0 || channel >= channelCount()) return;
    Mix_HaltChannel(channel);
    channels_[static_cast<std::size_t>(channel)].chunk.reset();
}

void AudioDevice::stopAll() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (Channel& slot : channels_) slot.chunk.reset();
}

bool AudioDevice::isPlaying(Voice voice) const { return current(voice) && Mix_Playing(voice.channel) != 0; }

bool AudioDevice::isChannelPlaying(int channel) const {
    return open_ && channel >= 0 && channel < channelCount() && Mix_Playing(channel) != 0;
}

void AudioDevice::setVolume(Voice voice, float volume) {
    if (current(voice)) Mix_Volume(voice.channel, mixVolume(volume));
}

} // namespace engine
