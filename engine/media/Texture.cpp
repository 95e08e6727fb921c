/*
 * Builds textures from PNG files, bytes or pixels in memory, and decides when their decoded pixels
 * exist. A texture with a file may hold no image: image(), snapshot() and editPixels() go through
 * reload(), which takes over or waits for a decoding that prefetch() queued, or else reads the
 * file itself. releasePixelsAfterUpload() drops the image again. That works because the factories
 * that record a file also record its sides and scale, from which size and pixels can be had later.
 */
#include "engine/media/Texture.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <utility>

#include "engine/core/BackgroundWork.h"

#include "engine/core/Log.h"
#include "engine/media/Png.h"
#include "engine/media/RowDownsampler.h"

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
    // A 1104x800 screen gives max(0.5, 0.644) = 0.644; a screen larger than the reference is held
    // at 1, so pictures are not enlarged.
    return std::clamp(share, 0.0, 1.0);
}

std::shared_ptr<Texture> Texture::fromPngFile(const std::filesystem::path& path, std::string resourcePath) {
    return fromPngFileAtScale(path, shownScale(), std::move(resourcePath));
}

std::shared_ptr<Texture> Texture::fromPngFileAtScale(const std::filesystem::path& path, double scale,
                                                     std::string resourcePath) {
    // Written as !(scale > 0) so that NaN also ends up as 1.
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

std::shared_ptr<Texture> Texture::fromWrittenPicture(const Image& picture, const std::filesystem::path& path,
                                                     double scale) {
    if (picture.empty()) return nullptr;
    if (!(scale > 0) || scale > 1) scale = 1;
    auto texture = std::make_shared<Texture>(std::make_shared<Image>(RowDownsampler::atScale(picture, scale)),
                                             path.stem().string(), std::string());
    texture->fileWidth_ = picture.width();
    texture->fileHeight_ = picture.height();
    texture->file_ = path;
    texture->scale_ = scale;
    return texture;
}

std::shared_ptr<Texture> Texture::fromSmallerCopy(const std::filesystem::path& copy, const std::filesystem::path& path,
                                                  int width, int height, double scale) {
    if (!(scale > 0) || scale > 1) scale = 1;
    const PngDecodeResult header = Png::readFileHeader(copy);
    if (!header.error.empty() || header.sourceWidth <= 0 || width <= 0 || height <= 0) return nullptr;
    // The shape test below compares cross products and allows a difference of width + height,
    // since a copy's sides are rounded to whole pixels. A 333x167 copy of a 2000x1000 picture
    // differs by |333000 - 334000| = 1000, within 3000.
    const auto [w, h] = RowDownsampler::sidesAtScale(width, height, scale);
    // A copy of another shape is some other picture's.
    if (std::abs(static_cast<double>(header.sourceWidth) * height - static_cast<double>(header.sourceHeight) * width) >
        static_cast<double>(width + height))
        return nullptr;
    if (header.sourceWidth < w || header.sourceHeight < h) return nullptr;
    // The scale is relative to the full picture, so it is worked out anew for the copy: 2000
    // pixels at 0.25 need 500, which a copy 1000 wide gives at 0.5.
    const double copyScale = static_cast<double>(w) / header.sourceWidth;
    PngDecodeResult decoded = copyScale < 1 ? Png::decodeFileAtScale(copy, copyScale) : Png::decodeFile(copy);
    if (!decoded) return nullptr;
    auto texture = std::make_shared<Texture>(std::make_shared<Image>(std::move(*decoded.image)), path.stem().string(),
                                             std::string());
    texture->fileWidth_ = width;
    texture->fileHeight_ = height;
    // A later reload reads the full picture, not the copy.
    texture->file_ = path;
    texture->scale_ = scale;
    return texture;
}

// A decoding handed to a worker. Whichever comes first, the worker or someone who needs the
// pixels, takes it; the other waits for its result (nothing when the file failed; it logged why).
struct Texture::Decoding {
    // Moves forward only: whoever changes Queued to Taken must call finish(), or a waiter in
    // reload() would block forever.
    enum class State { Queued, Taken, Done };
    std::mutex mutex;
    std::condition_variable cv;
    State state = State::Queued;
    std::optional<Image> image;

    // True for the one caller that is to decode.
    bool take() {
        std::lock_guard lock(mutex);
        if (state != State::Queued) return false;
        state = State::Taken;
        return true;
    }
    void finish(std::optional<Image> decoded) {
        {
            // The image and Done are set under one lock, so a waiter that sees Done also finds the
            // result.
            std::lock_guard lock(mutex);
            image = std::move(decoded);
            state = State::Done;
        }
        cv.notify_all();
    }
};

namespace {

std::optional<Image> decodePicture(const std::filesystem::path& path, double scale) {
    PngDecodeResult decoded = scale < 1 ? Png::decodeFileAtScale(path, scale) : Png::decodeFile(path);
    return std::move(decoded.image);
}

} // namespace

std::shared_ptr<Texture> Texture::fromPngFileOnDemand(const std::filesystem::path& path, std::string resourcePath) {
    PngDecodeResult header = Png::readFileHeader(path);
    if (!header.error.empty()) return nullptr;
    auto texture = std::make_shared<Texture>(nullptr, path.stem().string(), std::move(resourcePath));
    // The constructor turned the null image into an empty one. It must be null again, or reload()
    // would take the empty picture for the decoded one and return early.
    texture->image_.reset();
    texture->fileWidth_ = header.sourceWidth;
    texture->fileHeight_ = header.sourceHeight;
    texture->file_ = path;
    // Fixed here, so a later setShownScale() does not change what this texture decodes at.
    texture->scale_ = shownScale();
    return texture;
}

void Texture::prefetch() const {
    if (image_ || decoding_ || file_.empty()) return;
    auto decoding = std::make_shared<Decoding>();
    decoding_ = decoding;
    // The job holds the shared Decoding and its own copies of path and scale, not the texture,
    // which may be destroyed before the worker gets to it.
    BackgroundWork::runFirst([decoding, path = file_, scale = scale_] {
        if (decoding->take()) decoding->finish(decodePicture(path, scale));
    });
}

std::shared_ptr<Texture> Texture::fromPngFileWithin(const std::filesystem::path& path, std::uint64_t maxPixels) {
    // No file is recorded for the result, so its size is that of the decoded pixels and
    // releasePixelsAfterUpload() leaves them in place.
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

// A null image becomes an empty one because width(), height() and decodedPixelCount() dereference
// image_ unchecked when there is no file.
Texture::Texture(std::shared_ptr<Image> image, std::string name, std::string resourcePath)
    : image_(image ? std::move(image) : std::make_shared<Image>()),
      name_(std::move(name)),
      resourcePath_(std::move(resourcePath)) {}

void Texture::reload() const {
    if (image_) return;
    if (decoding_) {
        auto decoding = std::exchange(decoding_, nullptr);
        std::optional<Image> decoded;
        // If the worker has not begun, the decoding is done here; the worker's own take() then
        // fails and its job ends without work.
        if (decoding->take()) {
            decoded = decodePicture(file_, scale_);
        } else {
            std::unique_lock lock(decoding->mutex);
            // The predicate covers a worker that finished before the wait began, as well as
            // spurious wakeups.
            decoding->cv.wait(lock, [&] { return decoding->state == Decoding::State::Done; });
            decoded = std::move(decoding->image);
        }
        // A failed decoding leaves an empty image rather than null, so callers can dereference it
        // and the next call does not try the file again.
        image_ = std::make_shared<Image>(decoded ? std::move(*decoded) : Image());
        return;
    }
    PngDecodeResult decoded = scale_ < 1 ? Png::decodeFileAtScale(file_, scale_) : Png::decodeFile(file_);
    if (!decoded) Log::warning(concat("texture '", name_, "': its pixels cannot be read from ", file_.string()));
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
    // Stays set for the texture's life: the file lacks the edits, so these pixels must not be
    // released and read again.
    edited_ = true;
    // Someone holds a snapshot: give this texture its own copy so theirs stays as it was.
    if (image_.use_count() > 1) image_ = std::make_shared<Image>(*image_);
    return *image_;
}

bool Texture::stillDecoding() const {
    if (!decoding_) return false;
    std::lock_guard lock(decoding_->mutex);
    return decoding_->state != Decoding::State::Done;
}

// Works from the recorded sides and scale, so nothing is decoded to answer: 2208x1242 at 0.5 gives
// 1104 * 621 = 685584.
std::uint64_t Texture::decodedPixelCount() const {
    if (file_.empty()) return static_cast<std::uint64_t>(image_->width()) * static_cast<std::uint64_t>(image_->height());
    const double w = fileWidth_ * scale_, h = fileHeight_ * scale_;
    return static_cast<std::uint64_t>(w * h);
}

bool Texture::knownOpaque() const {
    // The scan runs once per version. opaqueFor_ starts at 0 and version_ at 1, so the first call
    // has to look.
    if (opaqueFor_ != version_) {
        // Nothing is recorded here, so a later call can still find the answer once pixels are
        // present.
        if (!image_) return false;
        const auto bytes = image_->bytes();
        bool all = !image_->empty();
        // Alpha is the top byte of an ARGB word: byte 0 in big-endian memory, byte 3 in
        // little-endian. In RGBA it is byte 3 on either.
        const std::size_t alpha = order_ == PixelOrder::Argb8888 && std::endian::native == std::endian::big ? 0 : 3;
        for (std::size_t i = alpha; all && i < bytes.size(); i += 4) all = bytes[i] == 255;
        opaque_ = all;
        opaqueFor_ = version_;
    }
    return opaque_;
}

bool Texture::releasePixelsAfterUpload() const {
    // Pixels go only if the file can give them back unchanged. With a snapshot out, dropping this
    // reference would free no memory.
    if (!image_ || file_.empty() || edited_ || image_.use_count() > 1) return false;
    knownOpaque();  // found while the pixels are here
    image_.reset();
    return true;
}

} // namespace engine
