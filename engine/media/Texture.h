#pragma once
// A picture the renderer can draw. Its pixels are an Image held by shared pointer: readers may
// keep a snapshot (e.g. to encode it in the background) that later edits never change, because
// editing copies the pixels first whenever a snapshot is still out.
//
// The renderer keeps its GPU copy in rendererCache() and compares the version it uploaded with
// version(); markDirty() after pixel edits bumps the version so the next draw uploads again.
#include "engine/core/AssetKind.h"
#include "engine/media/Image.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace engine {

class Texture {
public:
    struct RendererCache {
        std::shared_ptr<void> handle; // owned by the front end; opaque here
        std::uint64_t version = 0;    // the texture version `handle` was made from
    };

    // Enough pixels to fill a tablet's screen (2560x1600 is 4.1 million), the most of a picture
    // that a view of it shows.
    static constexpr std::uint64_t kScreenPixels = 2048u * 2048u;

    // Each gives nullptr (and a log line) when the input is unusable.
    // The name is the file's stem; resourcePath is the name content refers to it by.
    static std::shared_ptr<Texture> fromPngFile(const std::filesystem::path& path, std::string resourcePath = {});
    // A picture from outside (the data folder): one of more than `maxPixels` is downsampled to
    // fit them while it is decoded, so it costs a fixed budget whatever its header says.
    static std::shared_ptr<Texture> fromPngFileWithin(const std::filesystem::path& path, std::uint64_t maxPixels);
    static std::shared_ptr<Texture> fromPngBytes(std::span<const std::uint8_t> bytes, std::string name);
    static std::shared_ptr<Texture> fromImage(Image image, std::string name, std::string resourcePath = {});
    static std::shared_ptr<Texture> fromPixels(int width, int height, std::span<const std::uint8_t> rgba,
                                               std::string name);

    Texture(std::shared_ptr<Image> image, std::string name, std::string resourcePath);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& resourcePath() const { return resourcePath_; }

    // Native size in pixels.
    int width() const { return image_->width(); }
    int height() const { return image_->height(); }

    const Image& image() const { return *image_; }
    // The pixels as they are now; never changed by later edits of this texture.
    std::shared_ptr<const Image> snapshot() const { return image_; }

    // For painting: edit the returned pixels, then call markDirty(). The reference is valid
    // until the next call of editPixels() or snapshot().
    Image& editPixels();
    void markDirty() { ++version_; }
    std::uint64_t version() const { return version_; }

    // Drawing a texture does not change it, hence the cache is reachable from a const texture.
    RendererCache& rendererCache() const { return cache_; }

private:
    std::shared_ptr<Image> image_;
    std::string name_;
    std::string resourcePath_;
    std::uint64_t version_ = 1;
    mutable RendererCache cache_;
};

template <>
struct AssetKind<Texture> {
    static constexpr const char* name = "texture";
};

} // namespace engine
