#pragma once
// A movie's sound track played through the audio device from any point in it: each start hands
// the mixer a view of the decoded PCM from that point on, with no copy, and the view keeps the
// PCM alive for as long as the mixer may read it. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/AudioDevice.h"
#include "engine/media/VideoDecoder.h"

namespace engine {

class VideoSound {
public:
    // The format the open audio device mixes in; 44100 Hz stereo S16 when no device is open.
    static PcmFormat deviceFormat();

    VideoSound() = default;
    VideoSound(std::shared_ptr<const std::vector<std::uint8_t>> pcm, PcmFormat format, std::string name);
    VideoSound(const VideoSound&) = delete;
    VideoSound& operator=(const VideoSound&) = delete;
    VideoSound(VideoSound&& other) { *this = std::move(other); }
    VideoSound& operator=(VideoSound&& other);
    ~VideoSound() { stop(); }

    bool empty() const { return !pcm_ || pcm_->empty(); }
    double lengthSeconds() const;
    // Starts the sound `seconds` in, replacing what this sound played before. Nothing sounds past
    // the end, without a device, or when the device now mixes in another format.
    void playFrom(double seconds, float volume = 1.0f);
    void stop();
    // True from playFrom() until stop(), even when nothing could sound.
    bool started() const { return started_; }
    Voice voice() const { return voice_; }

private:
    std::shared_ptr<const std::vector<std::uint8_t>> pcm_;
    PcmFormat format_;
    std::string name_;
    Voice voice_;
    bool started_ = false;
};

} // namespace engine
