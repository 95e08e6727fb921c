// A movie standing in for a camera, played in a loop at its own rate through the movie decoder,
// its frames bounded as a camera's (FrameBound::camera()).
//
// In step (the virtual clock) a frame is decoded when the caller asks for it, so every run sees
// the same frames. Ahead (a real clock) a thread of its own decodes the next frame while the
// caller waits for its time, as a camera device's reader does, so the frame that asks pays only a
// swap of buffers.
#include <atomic>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/media/CameraSource.h"
#include "engine/media/VideoDecoder.h"
#include "engine/platform/ThreadName.h"

namespace engine {
namespace {

std::atomic<bool> decodeAhead{false};

class MovieInStep final : public CameraSource {
public:
    explicit MovieInStep(std::unique_ptr<VideoDecoder> decoder) : decoder_(std::move(decoder)) {}

    bool latest(double now, Image& into) override {
        if (!decoder_) return false;
        if (!started_) {
            started_ = true;
            start_ = now;
        }
        if (decoder_->takeDue(now - start_, &into)) return true;
        if (!decoder_->atEnd()) return false;
        // Round again from the first frame; a file that cannot be read again stops here.
        if (!decoder_->rewind()) {
            decoder_.reset();
            return false;
        }
        start_ = now;
        return decoder_->takeDue(0, &into).has_value();
    }

private:
    std::unique_ptr<VideoDecoder> decoder_;
    bool started_ = false;
    double start_ = 0;
};

class MovieAhead final : public CameraSource {
public:
    explicit MovieAhead(std::unique_ptr<VideoDecoder> decoder) : decoder_(std::move(decoder)) {
        thread_ = std::thread([this] {
            nameThisThread("camera-movie");
            decode();
        });
    }

    ~MovieAhead() override {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    bool latest(double now, Image& into) override {
        if (!started_) {
            started_ = true;
            start_ = now;
        }
        asked_ = now - start_;
        {
            std::lock_guard lock(mutex_);
            if (!ready_ || readyAt_ > now - start_) return false;
            std::swap(into, readyImage_);  // the caller's old buffer takes the next frame
            ready_ = false;
        }
        wake_.notify_one();
        return true;
    }

private:
    // The thread: one frame decoded ahead, the newest due when the caller has fallen behind.
    void decode() {
        const double period = decoder_->frameRate() > 0 ? 1 / decoder_->frameRate() : 1.0 / 30;
        double base = 0;  // movie time where this round of the loop began
        double last = 0;  // the last frame's time in this round
        Image buffer;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || !ready_; });
                if (stop_) return;
            }
            const std::optional<double> next = decoder_->peek();
            if (!next) {
                // Round again from the first frame; a file that cannot be read again stops here.
                if (!decoder_->atEnd() || !decoder_->rewind()) return;
                base += last + period;
                last = 0;
                continue;
            }
            const std::optional<double> got = decoder_->takeDue(std::max(asked_.load() - base, *next), &buffer);
            if (!got) return;
            last = *got;
            std::lock_guard lock(mutex_);
            std::swap(buffer, readyImage_);
            readyAt_ = base + *got;
            ready_ = true;
        }
    }

    std::unique_ptr<VideoDecoder> decoder_;  // the thread's alone
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    Image readyImage_;  // guarded by mutex_
    double readyAt_ = 0;
    bool ready_ = false;
    bool stop_ = false;
    std::atomic<double> asked_{-std::numeric_limits<double>::infinity()};
    bool started_ = false;
    double start_ = 0;
};

} // namespace

void setMovieCamerasDecodeAhead(bool ahead) { decodeAhead = ahead; }

std::unique_ptr<CameraSource> openMovieSource(const std::string& path) {
    auto decoder = VideoDecoder::open(path, {}, FrameBound::camera());
    if (!decoder) {
        Log::warning(concat("camera: the movie ", path, " cannot be played: ", decoder.error()));
        return nullptr;
    }
    if (decodeAhead) return std::make_unique<MovieAhead>(std::move(decoder).value());
    return std::make_unique<MovieInStep>(std::move(decoder).value());
}

} // namespace engine
