#pragma once
// Reads a movie file (with FFmpeg, in the engine's late module): video frames one at a time, converted to RGBA8 pictures (row 0
// at the top) with their presentation times, and the whole sound track at once, resampled to a
// given PCM format (movies here are short, so the sound is decoded when the file opens).
//
// Frames come in presentation order; peek() decodes the next one without converting it, so a
// player that is behind can skip() frames cheaply and convert only the one it shows.
// Not thread-safe; one decoder belongs to one player.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/media/FrameBound.h"
#include "engine/media/Image.h"

namespace engine {

// Interleaved PCM as a sound device takes it.
struct PcmFormat {
    enum class Sample { U8, S16, S32, F32 };
    int frequency = 44100;
    int channels = 2;
    Sample sample = Sample::S16;

    int bytesPerSample() const;
    int bytesPerFrame() const { return bytesPerSample() * channels; }
    double bytesPerSecond() const { return double(frequency) * bytesPerFrame(); }
    friend bool operator==(const PcmFormat&, const PcmFormat&) = default;
};

struct VideoFrame {
    Image image;
    double time = 0;  // seconds from the start of the movie
};

class VideoDecoder {
public:
    // Longer sound tracks are cut here (with a log line) rather than filling memory.
    static constexpr double kMaxAudioSeconds = 600;

    // Fails, with a log line, when the file is missing, damaged, has no video stream or frames
    // that `bound` refuses. Frames past `bound` come out scaled down to
    // fit it (width() and height() say the size they come at; one log line says so). A sound
    // track that cannot be decoded only costs the sound (logged).
    // Without the late module (engine/platform/LateModule.h) no file opens.
    static Result<std::unique_ptr<VideoDecoder>> open(const std::filesystem::path& path,
                                                      const PcmFormat& audioFormat = {}, FrameBound bound = {});
    using Opener = Result<std::unique_ptr<VideoDecoder>>(const std::filesystem::path&, const PcmFormat&, FrameBound);
    // The decoder's maker gives itself here as the module loads.
    static void provideOpener(Opener* opener);

    virtual ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The size frames come at (the movie's own, or scaled down to its bound).
    int width() const { return width_; }
    int height() const { return height_; }
    // Nominal frames per second (0 when the file does not say).
    double frameRate() const { return frameRate_; }
    // Seconds from the first frame to the end of the last, from the file's header (0 when unknown).
    double duration() const { return duration_; }

    bool hasAudio() const { return !audio_->empty(); }
    const PcmFormat& audioFormat() const { return audioFormat_; }
    // The whole sound track, interleaved in audioFormat(); shared so a mixer can keep it alive.
    std::shared_ptr<const std::vector<std::uint8_t>> audioBuffer() const { return audio_; }
    std::span<const std::uint8_t> audio() const { return *audio_; }
    double audioSeconds() const { return double(audio_->size()) / audioFormat_.bytesPerSecond(); }

    // The presentation time of the next frame, decoding it when needed; nullopt at the end of the
    // stream. A damaged stretch of stream is skipped with one log line.
    virtual std::optional<double> peek() = 0;
    // Converts the next frame into `into` (made the movie's size) and moves past it; false at the end.
    virtual bool take(Image& into) = 0;
    // Moves past the next frame without converting it; false at the end.
    virtual bool skip() = 0;
    // Moves past every frame due by `time` (presentation time <= time) and converts only the newest
    // of them into *into (when given): a player that fell behind pays for one conversion. Gives
    // that frame's time, or nullopt (nothing moved, *into untouched) when no frame is due.
    virtual std::optional<double> takeDue(double time, Image* into) = 0;
    // peek() and take() together.
    std::optional<VideoFrame> next();
    // Back to the first frame; false (logged) if the file cannot be read again.
    virtual bool rewind() = 0;
    // True once the stream has run out.
    bool atEnd() const { return ended_; }

protected:
    VideoDecoder() = default;

    std::filesystem::path path_;
    int width_ = 0;
    int height_ = 0;
    double frameRate_ = 0;
    double duration_ = 0;
    PcmFormat audioFormat_;
    std::shared_ptr<std::vector<std::uint8_t>> audio_ = std::make_shared<std::vector<std::uint8_t>>();
    std::optional<double> pendingTime_;
    bool ended_ = false;
};

} // namespace engine
