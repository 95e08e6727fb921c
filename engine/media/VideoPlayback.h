#pragma once
// A movie on a clock: the part the video player component and the full-screen movie player share.
// The owner moves the clock (game time or real time, as it needs); each step shows the newest
// frame due in the texture, decoding lazily, so a frame costs at most the frames the clock passed.
// The sound follows the clock when switched on: it starts at the clock's time and is restarted
// after a loop or a rewind. Main thread only.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/media/Texture.h"
#include "engine/media/VideoDecoder.h"
#include "engine/media/VideoSound.h"

namespace engine {

class VideoPlayback {
public:
    enum class Step { Running, Looped, Ended };

    // Opens the file and shows its first frame. The frames go into `target` when given (resized to
    // the movie), else into a texture made here. With writeFrames false frames are decoded for the
    // clock only and no texture is touched. False (logged) when the file cannot be played.
    bool open(const std::filesystem::path& file, std::shared_ptr<Texture> target = nullptr, bool writeFrames = true);
    void close();
    bool isOpen() const { return decoder_ != nullptr; }

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const VideoDecoder* decoder() const { return decoder_.get(); }
    int width() const { return decoder_ ? decoder_->width() : 0; }
    int height() const { return decoder_ ? decoder_->height() : 0; }
    // Seconds into the movie, and its length (0 while it is unknown and the end is not reached).
    double time() const { return time_; }
    double length() const { return length_; }
    // Presentation time of the frame on show.
    double frameTime() const { return frameTime_; }

    // Moves the clock on; at the end it stops there (Ended) or, looping, starts over (Looped).
    Step advance(double seconds, bool loop);
    // Back to the first frame at time 0.
    void rewind();

    // Sound on follows the clock from its time now; off silences it.
    void setSound(bool on);
    bool soundOn() const { return sound_.started(); }
    bool hasSound() const { return !sound_.empty(); }
    const VideoSound& sound() const { return sound_; }

private:
    void showDue();

    std::unique_ptr<VideoDecoder> decoder_;
    std::shared_ptr<Texture> texture_;
    VideoSound sound_;
    bool writeFrames_ = true;
    double time_ = 0;
    double length_ = 0;
    double frameTime_ = 0;
};

} // namespace engine
