// A movie standing in for a camera, played in a loop at its own rate through the movie decoder,
// its frames bounded as a camera's (FrameBound::camera()).
#include "engine/core/Log.h"
#include "engine/media/CameraSource.h"
#include "engine/media/VideoDecoder.h"

namespace engine {
namespace {

class MovieCameraSource final : public CameraSource {
public:
    explicit MovieCameraSource(std::unique_ptr<VideoDecoder> decoder) : decoder_(std::move(decoder)) {}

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

} // namespace

std::unique_ptr<CameraSource> openMovieSource(const std::string& path) {
    auto decoder = VideoDecoder::open(path, {}, FrameBound::camera());
    if (!decoder) {
        Log::warning(concat("camera: the movie ", path, " cannot be played: ", decoder.error()));
        return nullptr;
    }
    return std::make_unique<MovieCameraSource>(std::move(decoder).value());
}

} // namespace engine
