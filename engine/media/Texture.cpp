#include "engine/media/Texture.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "engine/core/BackgroundWork.h"

#include "engine/core/Log.h"
#include "engine/media/Png.h"

namespace engine {
namespace {

double shownScaleValue = 1;

} // namespace

void Texture::setShownScale(double scale) { shownScaleValue = scale > 0 && scale < 1 ? scale : 1.0; }

double Texture::shownScale() { return shownScaleValue; }

double Texture::shownScaleFor(int screenWidth, int screenHeight) {
    // The larger share of the two sides, so a picture is never shown larger than decoded
    // whichever side the canvases fit.
    const double share = std::max(static_cast<double>(screenWidth) / kReferenceWidth,
                                  static_cast<double>(screenHeight) / kReferenceHeight);
    return std::clamp(share, 0.0, 1.0);
}

std::shared_ptr<Texture> Texture::fromPngFile(const std::filesystem::path& path, std::string resourcePath) {
    return fromPngFileAtScale(path, shownScale(), std::move(resourcePath));
}

std::shared_ptr<Texture> Texture::fromPngFileAtScale(const std::filesystem::path& path, double scale,
                                                     std::string resourcePath) {
    if (!(scale > 0) || scale > 1) scale = 1;
    PngDecodeResult decoded = scale < 1 ? Png::decodeFileAtScale(path, scale) : Png::decodeFile(path);
    if (!decoded) return nullptr;
    auto texture = std::make_shared<Texture>(std::make_shared<Image>(std::move(*decoded.image)), path.stem().string(),
                                             std::move(resourcePath));
    texture->fileWidth_ = decoded.sourceWidth;
    texture->fileHeight_ = decoded.sourceHeight;
    texture->file_ = path;
    texture->scale_ = scale;
    return texture;
}

// What a worker hands back: the decoded pixels (nothing when the file failed; it logged why).
struct Texture::Decoding {
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    std::optional<Image> image;
};

std::shared_ptr<Texture> Texture::fromPngFileInBackground(const std::filesystem::path& path, std::string resourcePath) {
    PngDecodeResult header = Png::readFileHeader(path);
    if (!header.error.empty()) return nullptr;
    auto texture = std::make_shared<Texture>(nullptr, path.stem().string(), std::move(resourcePath));
    texture->image_.reset();
    texture->fileWidth_ = header.sourceWidth;
    texture->fileHeight_ = header.sourceHeight;
    texture->file_ = path;
    texture->scale_ = shownScale();
    auto decoding = std::make_shared<Decoding>();
    texture->decoding_ = decoding;
    BackgroundWork::run([decoding, path, scale = texture->scale_] {
        PngDecodeResult decoded = scale < 1 ? Png::decodeFileAtScale(path, scale) : Png::decodeFile(path);
        {
            std::lock_guard lock(decoding->mutex);
            decoding->image = std::move(decoded.image);
            decoding->done = true;
        }
        decoding->cv.notify_all();
    });
    return texture;
}

std::shared_ptr<Texture> Texture::fromPngFileWithin(const std::filesystem::path& path, std::uint64_t maxPixels) {
    PngDecodeResult decoded = Png::decodeFileWithin(path, maxPixels);
    if (!decoded) return nullptr;
    return std::make_shared<Texture>(std::make_shared<Image>(std::move(*decoded.image)), path.stem().string(),
                                     std::string());
}

std::shared_ptr<Texture> Texture::fromPngBytes(std::span<const std::uint8_t> bytes, std::string name) {
    PngDecodeResult decoded = Png::decode(bytes, name);
    if (!decoded) return nullptr;
    return std::make_shared<Texture>(std::make_shared<Image>(std::move(*decoded.image)), std::move(name),
                                     std::string());
}

std::shared_ptr<Texture> Texture::fromImage(Image image, std::string name, std::string resourcePath) {
    return std::make_shared<Texture>(std::make_shared<Image>(std::move(image)), std::move(name),
                                     std::move(resourcePath));
}

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::span<const std::uint8_t> rgba,
                                             std::string name) {
    std::optional<Image> image = Image::fromPixels(width, height, rgba);
    if (!image) return nullptr;
    return fromImage(std::move(*image), std::move(name));
}

Texture::Texture(std::shared_ptr<Image> image, std::string name, std::string resourcePath)
    : image_(image ? std::move(image) : std::make_shared<Image>()),
      name_(std::move(name)),
      resourcePath_(std::move(resourcePath)) {}

void Texture::reload() const {
    if (image_) return;
    if (decoding_) {
        std::unique_lock lock(decoding_->mutex);
        decoding_->cv.wait(lock, [&] { return decoding_->done; });
        image_ = std::make_shared<Image>(decoding_->image ? std::move(*decoding_->image) : Image());
        lock.unlock();
        decoding_.reset();
        return;
    }
    PngDecodeResult decoded = scale_ < 1 ? Png::decodeFileAtScale(file_, scale_) : Png::decodeFile(file_);
    if (!decoded) Log::warning(concat("texture '", name_, "': its pixels cannot be read again from ", file_.string()));
    image_ = std::make_shared<Image>(decoded ? std::move(*decoded.image) : Image());
}

const Image& Texture::image() const {
    reload();
    return *image_;
}

std::shared_ptr<const Image> Texture::snapshot() const {
    reload();
    return image_;
}

Image& Texture::editPixels() {
    reload();
    edited_ = true;
    // Someone holds a snapshot: give this texture its own copy so theirs stays as it was.
    if (image_.use_count() > 1) image_ = std::make_shared<Image>(*image_);
    return *image_;
}

bool Texture::releasePixelsAfterUpload() const {
    if (!image_ || file_.empty() || edited_ || image_.use_count() > 1) return false;
    image_.reset();
    return true;
}

} // namespace engine
