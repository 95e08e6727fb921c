#include "engine/sdl/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A mixer chunk, freed with the samples. A chunk over PCM it does not own (QuickLoad) also
// keeps that PCM alive until it goes.
class MixSamples : public AudioSamples {
public:
    explicit MixSamples(Mix_Chunk* chunk, std::shared_ptr<const std::vector<std::uint8_t>> keep = nullptr)
        : chunk_(chunk), keep_(std::move(keep)) {}
    ~MixSamples() override { Mix_FreeChunk(chunk_); }
    MixSamples(const MixSamples&) = delete;
    MixSamples& operator=(const MixSamples&) = delete;

    std::size_t byteCount() const override { return chunk_->alen; }
    Mix_Chunk* chunk() const { return chunk_; }

private:
    Mix_Chunk* chunk_;
    std::shared_ptr<const std::vector<std::uint8_t>> keep_;
};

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

// ALSA writes its own lines to stderr for every device it cannot open (eight on a machine with no
// sound card), before SDL falls back and the device says plainly what it chose. SDL's ALSA
// backend uses the libasound SDL itself is linked with, so one handler keeps them out.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsaOnce() {
    static const bool set = [] {
        snd_lib_error_set_handler(quietAlsa);
        return true;
    }();
    (void)set;
}

SDL_RWops* readerOver(std::span<const std::uint8_t> bytes) {
    return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

int mixVolume(float volume) {
    if (!(volume > 0.0f)) return 0; // also NaN
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

const bool installed = [] {
    AudioBackend::setDefault([]() -> std::unique_ptr<AudioBackend> { return std::make_unique<SdlMixerBackend>(); });
    return true;
}();

} // namespace

SdlMixerBackend::SdlMixerBackend() : main_(std::this_thread::get_id()) {}

std::string SdlMixerBackend::requestedDriver() const {
    const char* requested = std::getenv("SDL_AUDIODRIVER");
    return requested ? requested : "";
}

void SdlMixerBackend::startDecoders() {
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        Log::warning(concat("audio: no OGG decoder (", Mix_GetError(), "); OGG clips will not load"));
    }
}

void SdlMixerBackend::stopDecoders() { Mix_Quit(); }

void SdlMixerBackend::prepareToOpenElsewhere() {
    silenceAlsaOnce();
    // SDL's hints are a plain list, read by the main thread's SDL calls meanwhile. The silent
    // fallback below sets one: its entry is made here, so that thread only changes its value,
    // which nothing but the audio set-up reads.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

// SDL keeps an error text per thread; that thread's would never be freed.
void SdlMixerBackend::openingThreadEnds() { SDL_TLSCleanup(); }

Result<AudioOutput> SdlMixerBackend::open(const AudioDevice::Options& options, bool silentDriver) {
    silenceAlsaOnce();
    // The override beats the SDL_AUDIODRIVER variable; reset at once so a later opening sees it again.
    if (silentDriver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool sdlReady = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (silentDriver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!sdlReady) return Failure{SDL_GetError()};
    if (Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, options.channels, options.chunkSize) != 0) {
        Failure failure{Mix_GetError()};
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return failure;
    }

    int frequency = 0;
    int channels = 0;
    Uint16 sampleFormat = 0;
    Mix_QuerySpec(&frequency, &sampleFormat, &channels);
    AudioOutput output;
    output.format = {frequency, channels, SDL_AUDIO_BITSIZE(sampleFormat) / 8};
    const char* name = SDL_GetCurrentAudioDriver();
    output.driver = name ? name : "unknown";
    output.silent = output.driver == "dummy";
    return output;
}

void SdlMixerBackend::close() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerBackend::setChannelCount(int count) { Mix_AllocateChannels(count); }

Result<AudioSamplesPtr> SdlMixerBackend::decode(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return Failure{"too large"};
    // Clips decode on worker threads too, and SDL_mixer's loaders are not safe side by side.
    static std::mutex oneAtATime;
    std::lock_guard one(oneAtATime);
    Mix_Chunk* chunk = Mix_LoadWAV_RW(readerOver(bytes), 1);
    const std::string error = chunk ? std::string() : std::string(Mix_GetError());
    // SDL keeps an error text per thread; a worker's would never be freed.
    if (std::this_thread::get_id() != main_) SDL_TLSCleanup();
    if (!chunk) return Failure{error};
    return AudioSamplesPtr(std::make_shared<MixSamples>(chunk));
}

Result<AudioSamplesPtr> SdlMixerBackend::wrapPcm(std::shared_ptr<const std::vector<std::uint8_t>> pcm,
                                                 std::size_t offset, std::size_t bytes) {
    if (!pcm || offset > pcm->size() || bytes > pcm->size() - offset) return Failure{"the span is outside the sound"};
    if (bytes > UINT32_MAX) return Failure{"too large"};
    // The mixer only reads the samples; Mix_QuickLoad_RAW takes no const pointer.
    auto* start = const_cast<Uint8*>(pcm->data() + offset);
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(start, static_cast<Uint32>(bytes));
    if (!chunk) return Failure{Mix_GetError()};
    return AudioSamplesPtr(std::make_shared<MixSamples>(chunk, std::move(pcm)));
}

Result<WavHeader> SdlMixerBackend::readWavHeader(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return Failure{"too large"};
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(readerOver(bytes), 1, &spec, &samples, &length)) return Failure{SDL_GetError()};
    SDL_FreeWAV(samples);
    WavHeader header;
    header.format = {spec.freq, spec.channels, SDL_AUDIO_BITSIZE(spec.format) / 8};
    header.dataBytes = length;
    return header;
}

std::optional<PcmFormat> SdlMixerBackend::pcmFormat(std::string& unknownLayout) const {
    int frequency = 0;
    int channels = 0;
    Uint16 sdlFormat = 0;
    if (Mix_QuerySpec(&frequency, &sdlFormat, &channels) == 0) return std::nullopt;
    PcmFormat format;
    format.frequency = frequency;
    format.channels = channels;
    const auto* known = std::find_if(std::begin(kSamples), std::end(kSamples),
                                     [&](const SdlSample& s) { return s.sdl == sdlFormat; });
    if (known != std::end(kSamples)) {
        format.sample = known->sample;
    } else {
        unknownLayout = concat("SDL sample format ", sdlFormat);
    }
    return format;
}

Result<> SdlMixerBackend::play(int channel, const AudioSamples& samples, int loops) {
    const auto* mix = dynamic_cast<const MixSamples*>(&samples);
    if (!mix) return Failure{"the samples were not made by SDL_mixer"};
    if (Mix_PlayChannel(channel, mix->chunk(), loops) < 0) return Failure{Mix_GetError()};
    return {};
}

void SdlMixerBackend::halt(int channel) { Mix_HaltChannel(channel); }

void SdlMixerBackend::haltAll() { Mix_HaltChannel(-1); }

bool SdlMixerBackend::isPlaying(int channel) const { return Mix_Playing(channel) != 0; }

void SdlMixerBackend::setVolume(int channel, float volume) { Mix_Volume(channel, mixVolume(volume)); }

} // namespace engine
