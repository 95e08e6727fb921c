// A still picture standing in for a camera: one frame, then nothing new.
#include "engine/core/Log.h"
#include "engine/media/CameraSource.h"
#include "engine/media/Png.h"

namespace engine {
namespace {

// Hands its picture over on the first call to latest() and afterwards returns false, leaving the
// caller's image untouched.
class PictureCameraSource final : public CameraSource {
public:
    explicit PictureCameraSource(Image picture) : picture_(std::move(picture)) {}
    bool latest(double, Image& into) override {
        if (given_) return false;
        given_ = true;
        // A copy, so picture_ stays whole for as long as the source lives.
        into = picture_;
        return true;
    }
    bool live() const override { return false; }

private:
    Image picture_;
    bool given_ = false;
};

} // namespace

std::unique_ptr<CameraSource> openPictureSource(const std::string& path) {
    PngDecodeResult decoded = Png::decodeFile(path);
    if (!decoded) {
        Log::warning(concat("camera: the picture ", path, " cannot be shown: ", decoded.error));
        return nullptr;
    }
    // The decoded image is moved through the constructor, so its pixels are not duplicated here.
    return std::make_unique<PictureCameraSource>(std::move(*decoded.image));
}

} // namespace engine
