#include "engine/media/VideoSound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/media/AudioClip.h"

namespace engine {
namespace {

struct SdlSample {
    Uint16 sdl;
    PcmFormat::Sample sample;
};
constexpr SdlSample kSamples[] = {
    {AUDIO_U8, PcmFormat::Sample::U8},
    {AUDIO_S16SYS, PcmFormat::Sample::S16},
    {AUDIO_S32SYS, PcmFormat::Sample::S32},
    {AUDIO_F32SYS, PcmFormat::Sample::F32},
};

} // namespace

PcmFormat VideoSound::deviceFormat() {
    PcmFormat format;  // what the device asks for by default
    if (!AudioDevice::instance().isOpen()) return format;
    int frequency = 0;
    int channels = 0;
    Uint16 sdlFormat = 0;
    if (Mix_QuerySpec(&frequency, &sdlFormat, &channels) == 0) return format;
    format.frequency = frequency;
    format.channels = channels;
    const auto* known = std::find_if(std::begin(kSamples), std::end(kSamples),
                                     [&](const SdlSample& s) { return s.sdl == sdlFormat; });
    if (known != std::end(kSamples)) {
        format.sample = known->sample;
    } else {
        Log::warning(concat("movie: the audio device mixes in SDL sample format ", sdlFormat,
                            ", which movies cannot give; they are decoded as 16-bit"));
    }
    return format;
}

VideoSound::VideoSound(std::shared_ptr<const std::vector<std::uint8_t>> pcm, PcmFormat format, std::string name)
    : pcm_(std::move(pcm)), format_(format), name_(std::move(name)) {}

VideoSound& VideoSound::operator=(VideoSound&& other) {
    if (this != &other) {
        stop();
        pcm_ = std::move(other.pcm_);
        format_ = other.format_;
        name_ = std::move(other.name_);
        voice_ = other.voice_;
        started_ = other.started_;
        other.voice_ = {};
        other.started_ = false;
    }
    return *this;
}

double VideoSound::lengthSeconds() const { return empty() ? 0.0 : double(pcm_->size()) / format_.bytesPerSecond(); }

void VideoSound::playFrom(double seconds, float volume) {
    stop();
    started_ = true;
    AudioDevice& device = AudioDevice::instance();
    if (empty() || !device.isOpen()) return;
    if (deviceFormat() != format_) {
        Log::warning(concat("movie: the audio device changed format since '", name_, "' was decoded; it plays silent"));
        return;
    }
    const std::size_t frameBytes = static_cast<std::size_t>(format_.bytesPerFrame());
    const double startFrame = std::floor(std::max(seconds, 0.0) * format_.frequency);
    const std::size_t offset = static_cast<std::size_t>(startFrame) * frameBytes;
    if (offset >= pcm_->size()) return;
    const std::size_t bytes = std::min<std::size_t>(pcm_->size() - offset, UINT32_MAX / frameBytes * frameBytes);

    // The mixer only reads the samples; Mix_QuickLoad_RAW takes no const pointer.
    auto* start = const_cast<Uint8*>(pcm_->data() + offset);
    Mix_Chunk* raw = Mix_QuickLoad_RAW(start, static_cast<Uint32>(bytes));
    if (!raw) {
        Log::warning(concat("movie: cannot hand the sound of '", name_, "' to the mixer: ", Mix_GetError()));
        return;
    }
    // The chunk does not own the samples (QuickLoad); the deleter keeps them alive until it goes.
    std::shared_ptr<Mix_Chunk> chunk(raw, [keep = pcm_](Mix_Chunk* c) { Mix_FreeChunk(c); });
    const AudioClip clip(name_, std::move(chunk), double(bytes) / format_.bytesPerSecond(), device.session());
    PlayOptions options;
    options.volume = volume;
    voice_ = device.play(clip, options);
}

void VideoSound::stop() {
    if (voice_.valid()) AudioDevice::instance().stop(voice_);
    voice_ = {};
    started_ = false;
}

} // namespace engine
