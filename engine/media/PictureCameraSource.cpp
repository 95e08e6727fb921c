// A still picture standing in for a camera: one frame, then nothing new. A picture of more pixels
// than a camera's frame (FrameBound::camera()) is scaled down while it is decoded.
#include "engine/core/Log.h"
#include "engine/media/CameraSource.h"
#include "engine/media/FrameBound.h"
#include "engine/media/Png.h"

namespace engine {
namespace {

class PictureCameraSource final : public CameraSource {
public:
    explicit PictureCameraSource(Image picture) : picture_(std::move(picture)) {}
    bool latest(double, Image& into) override {
        // Nothing clears the flag, so `into` is written by the first call alone; later calls leave
        // it untouched.
        if (given_) return false;
        given_ = true;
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
    const FrameBound bound = FrameBound::camera();
    // Reading the header first gives the sides, and so the scale, before any pixels are allocated.
    const PngDecodeResult header = Png::readFileHeader(path);
    // A header result holds no image, so its bool is false even on success; the error text is what
    // tells.
    if (!header.error.empty()) {
        Log::warning(concat("camera: the picture ", path, " cannot be shown: ", header.error));
        return nullptr;
    }
    const FrameSize fitted = bound.scaledToFit({header.sourceWidth, header.sourceHeight});
    // One ratio, taken from the widths, serves both sides: 4000 fitted to 2000 gives 0.5. The test
    // for zero only guards the division.
    const double scale = header.sourceWidth > 0 ? static_cast<double>(fitted.width) / header.sourceWidth : 1;
    PngDecodeResult decoded = scale < 1 ? Png::decodeFileAtScale(path, scale) : Png::decodeFile(path);
    if (!decoded) {
        Log::warning(concat("camera: the picture ", path, " cannot be shown: ", decoded.error));
        return nullptr;
    }
    // The source sides come from the file's header, so a differing width means the decode made the
    // picture smaller.
    if (decoded.image->width() != decoded.sourceWidth)
        Log::info(concat("camera: the picture ", path, " is ", decoded.sourceWidth, "x", decoded.sourceHeight, ", past ",
                         bound.text(), "; it is shown at ", decoded.image->width(), "x", decoded.image->height()));
    return std::make_unique<PictureCameraSource>(std::move(*decoded.image));
}

} // namespace engine
