#pragma once
// What the audio device needs from a sound library: an output opened on a real or the silent
// driver, sound files decoded into the output's format, and numbered mixing channels that play
// them. The device keeps the policy (which driver, which channel, which voice is current); the
// back end only does what it is told. engine/sdl/SdlMixerBackend (SDL2_mixer) installs itself as
// the default when the program starts. Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/media/AudioDevice.h"
#include "engine/media/VideoDecoder.h"  // PcmFormat

namespace engine {

// Sound ready for the mixer, in the format of the output it was made for. Only the back end that
// made it knows what is inside; it stays valid (and playable while that output is open) for as
// long as someone holds it.
class AudioSamples {
public:
    virtual ~AudioSamples() = default;
    virtual std::size_t byteCount() const = 0;
};
using AudioSamplesPtr = std::shared_ptr<const AudioSamples>;

struct AudioOutput {
    std::string driver;
    bool silent = false;  // mixes in time but sounds nothing
    AudioFormat format;   // what the output settled on, which may differ from what was asked
};

// What a WAV file's header says about its sound.
struct WavHeader {
    AudioFormat format;
    std::size_t dataBytes = 0;
};

class AudioBackend {
public:
    using Maker = std::unique_ptr<AudioBackend> (*)();
    // The back end a device takes when it first needs one.
    static void setDefault(Maker maker);
    // nullptr when none was installed.
    static std::unique_ptr<AudioBackend> makeDefault();

    virtual ~AudioBackend() = default;

    // The driver asked for from outside the program (an environment variable), or "".
    virtual std::string requestedDriver() const = 0;

    // Around each opening of the device: decoders start before the first try and stop after the
    // output closes (or every try failed). Missing decoders are logged here.
    virtual void startDecoders() = 0;
    virtual void stopDecoders() = 0;
    // On the main thread, before the output opens on a thread of its own (AudioDevice::
    // initInBackground): whatever that thread must not set up beside the main one.
    virtual void prepareToOpenElsewhere() {}
    // On that thread, as it ends.
    virtual void openingThreadEnds() {}
    // On the driver asked for (or the real device), or on the silent driver.
    virtual Result<AudioOutput> open(const AudioDevice::Options& options, bool silentDriver) = 0;
    virtual void close() = 0;
    virtual void setChannelCount(int count) = 0;

    // WAV or OGG, converted to the open output's format.
    virtual Result<AudioSamplesPtr> decode(std::span<const std::uint8_t> bytes) = 0;
    // `bytes` of `pcm` from `offset` on, already in the output's format: no copy, and `pcm` stays
    // alive while the samples do.
    virtual Result<AudioSamplesPtr> wrapPcm(std::shared_ptr<const std::vector<std::uint8_t>> pcm, std::size_t offset,
                                            std::size_t bytes) = 0;
    // Needs no open output.
    virtual Result<WavHeader> readWavHeader(std::span<const std::uint8_t> bytes) = 0;
    // The open output's format for PCM handed over whole; nullopt when no output is open. For a
    // sample layout PcmFormat has no name for, the format says S16 and `unknownLayout` names it.
    virtual std::optional<PcmFormat> pcmFormat(std::string& unknownLayout) const = 0;

    // `loops` extra repeats, -1 until halted. Samples from another back end do not play.
    virtual Result<> play(int channel, const AudioSamples& samples, int loops) = 0;
    virtual void halt(int channel) = 0;
    virtual void haltAll() = 0;
    virtual bool isPlaying(int channel) const = 0;
    // 0..1; anything outside (NaN too) is brought into it.
    virtual void setVolume(int channel, float volume) = 0;
};

} // namespace engine
