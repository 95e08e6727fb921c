#include "engine/media/Texture.h"

#include "engine/media/Png.h"

namespace engine {

std::shared_ptr<Texture> Texture::fromPngFile(const std::filesystem::path& path, std::string resourcePath) {
    PngDecodeResult decoded = Png::decodeFile(path);
    if (!decoded) return nullptr;
    return std::make_shared<Texture>(std::make_shared<Image>(std::move(*decoded.image)), path.stem().string(),
                                     std::move(resourcePath));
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

Image& Texture::editPixels() {
    // Someone holds a snapshot: give this texture its own copy so theirs stays as it was.
    if (image_.use_count() > 1) image_ = std::make_shared<Image>(*image_);
    return *image_;
}

} // namespace engine
