// A camera source whose frames are also written into a movie by OpenCV (built into the engine's
// late module; CameraRecording::wrap reaches it).
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include "engine/core/Log.h"
#include "engine/media/CameraRecording.h"
#include "engine/media/OpenCvLog.h"

namespace engine {
namespace {

// Hands on the inner source's frames unchanged; each one that latest() yields is appended to the
// movie on the calling thread.
class RecordingCameraSource final : public CameraSource {
public:
    RecordingCameraSource(std::unique_ptr<CameraSource> inner, std::string path) : inner_(std::move(inner)), path_(std::move(path)) {}
    // A recording that never opened its file has nothing to close and logs nothing.
    ~RecordingCameraSource() override {
        if (writer_.isOpened()) {
            writer_.release();
            Log::info(concat("camera: recorded ", written_, " frames to ", path_));
        }
    }

    bool latest(double now, Image& into) override {
        if (!inner_->latest(now, into)) return false;
        write(into);
        return true;
    }
    bool live() const override { return inner_->live(); }

private:
    void write(const Image& frame) {
        if (failed_ || frame.empty()) return;
        // The movie opens at the first non-empty frame, because its size comes from that frame.
        if (!writer_.isOpened()) {
            size_ = cv::Size(frame.width(), frame.height());
            if (!writer_.open(path_, cv::VideoWriter::fourcc('m', 'p', '4', 'v'), CameraRecording::kFramesPerSecond, size_)) {
                // Stays set, so a path that cannot be opened is tried and logged once rather than
                // at each frame, while frames still reach the caller.
                failed_ = true;
                Log::warning(concat("camera: cannot record to ", path_));
                return;
            }
            Log::info(concat("camera: recording to ", path_));
        }
        if (cv::Size(frame.width(), frame.height()) != size_) return;  // a movie keeps one size
        // Wraps the frame's pixels without copying them, as tightly packed rows. The cast only
        // satisfies the constructor's pointer type: the conversion below reads from it.
        cv::Mat rgba(frame.height(), frame.width(), CV_8UC4, const_cast<std::uint8_t*>(frame.bytes().data()));
        // OpenCV's writer takes BGR. The member buffer is reused from frame to frame.
        cv::cvtColor(rgba, bgr_, cv::COLOR_RGBA2BGR);
        writer_.write(bgr_);
        ++written_;
    }

    std::unique_ptr<CameraSource> inner_;
    std::string path_;
    cv::VideoWriter writer_;
    cv::Size size_;
    cv::Mat bgr_;
    bool failed_ = false;
    int written_ = 0;
};

std::unique_ptr<CameraSource> record(std::unique_ptr<CameraSource> source, const std::string& path) {
    routeOpenCvLog();
    return std::make_unique<RecordingCameraSource>(std::move(source), path);
}

// Initialising this constant registers record() when the module's statics are set up.
const bool provided = (CameraRecording::provideRecorder(&record), true);

} // namespace
} // namespace engine
