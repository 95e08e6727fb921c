#pragma once
// The audio device's back end on SDL2 and SDL2_mixer, installed as the default when the program
// starts. The driver asked for from outside is SDL_AUDIODRIVER; the silent driver is SDL's "dummy".
#include <thread>

#include "engine/media/AudioBackend.h"

namespace engine {

class SdlMixerBackend : public AudioBackend {
public:
    SdlMixerBackend();
    std::string requestedDriver() const override;
    void startDecoders() override;
    void stopDecoders() override;
    void prepareToOpenElsewhere() override;
    void openingThreadEnds() override;
    Result<AudioOutput> open(const AudioDevice::Options& options, bool silentDriver) override;
    void close() override;
    void setChannelCount(int count) override;

    Result<AudioSamplesPtr> decode(std::span<const std::uint8_t> bytes) override;
    Result<AudioSamplesPtr> wrapPcm(std::shared_ptr<const std::vector<std::uint8_t>> pcm, std::size_t offset,
                                    std::size_t bytes) override;
    Result<WavHeader> readWavHeader(std::span<const std::uint8_t> bytes) override;
    std::optional<PcmFormat> pcmFormat(std::string& unknownLayout) const override;

    Result<> play(int channel, const AudioSamples& samples, int loops) override;
    void halt(int channel) override;
    void haltAll() override;
    bool isPlaying(int channel) const override;
    void setVolume(int channel, float volume) override;

private:
    std::thread::id main_;  // the thread that made the back end (the main one)
};

} // namespace engine
