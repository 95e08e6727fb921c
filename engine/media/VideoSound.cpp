/*
 * Plays decoded PCM from a chosen second by wrapping the rest of the buffer as a clip and giving
 * it to the audio device. At most one voice belongs to an object: starting, assigning and
 * destroying all go through stop() first. The PCM must be in the format the device mixes in, so
 * deviceFormat() is asked before decoding and again at each start.
 */
#include "engine/media/VideoSound.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/media/AudioBackend.h"
#include "engine/media/AudioClip.h"

namespace engine {

PcmFormat VideoSound::deviceFormat() {
    AudioDevice& device = AudioDevice::instance();
    if (!device.isOpen()) return {};  // what the device asks for by default
    std::string unknownLayout;
    const std::optional<PcmFormat> format = device.backend()->pcmFormat(unknownLayout);
    if (!format) return {};
    if (!unknownLayout.empty()) {
        Log::warning(concat("movie: the audio device mixes in ", unknownLayout,
                            ", which movies cannot give; they are decoded as 16-bit"));
    }
    return *format;
}

VideoSound::VideoSound(std::shared_ptr<const std::vector<std::uint8_t>> pcm, PcmFormat format, std::string name)
    : pcm_(std::move(pcm)), format_(format), name_(std::move(name)) {}

VideoSound& VideoSound::operator=(VideoSound&& other) {
    if (this != &other) {
        // Ends this object's own voice before taking over the other's, which keeps sounding. The
        // source's voice is then emptied so that its destructor does not stop the sound that moved
        // here.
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
    // Set ahead of the early returns, so a start that cannot sound is not tried again by each
    // later VideoPlayback::setSound(true).
    started_ = true;
    AudioDevice& device = AudioDevice::instance();
    if (empty() || !device.isOpen()) return;
    if (deviceFormat() != format_) {
        Log::warning(concat("movie: the audio device changed format since '", name_, "' was decoded; it plays silent"));
        return;
    }
    const std::size_t frameBytes = static_cast<std::size_t>(format_.bytesPerFrame());
    // Rounded down to a whole frame so the channels stay in step. At 44100 Hz stereo S16, 1.5 s is
    // frame 66150, and with 4 bytes a frame the offset is 264600.
    const double startFrame = std::floor(std::max(seconds, 0.0) * format_.frequency);
    const std::size_t offset = static_cast<std::size_t>(startFrame) * frameBytes;
    if (offset >= pcm_->size()) return;
    // Caps the view at the most whole frames whose bytes fit in 32 bits, 4294967292 bytes for
    // 4-byte frames.
    const std::size_t bytes = std::min<std::size_t>(pcm_->size() - offset, UINT32_MAX / frameBytes * frameBytes);

    Result<AudioSamplesPtr> samples = device.backend()->wrapPcm(pcm_, offset, bytes);
    if (!samples) {
        Log::warning(concat("movie: cannot hand the sound of '", name_, "' to the mixer: ", samples.error()));
        return;
    }
    const AudioClip clip(name_, std::move(*samples), double(bytes) / format_.bytesPerSecond(), device.session());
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
