#pragma once
// A picture the renderer can draw. Its pixels are an Image held by shared pointer: readers may
// keep a snapshot (e.g. to encode it in the background) that later edits never change, because
// editing copies the pixels first whenever a snapshot is still out.
//
// The renderer keeps its GPU copy in rendererCache() and compares the version it uploaded with
// version(); markDirty() after pixel edits bumps the version so the next draw uploads again.
//
// Pictures of the content are authored for the reference screen (kReferenceWidth x
// kReferenceHeight) and decoded at the scale the screen shows them at (setShownScale), so their
// pixels may be fewer than their size: width() and height() are the picture's own size, what
// layouts and sprite rectangles are measured in; image() holds the pixels as decoded. Once the
// renderer has its copy, a picture read from a file lets its pixels go (releasePixelsAfterUpload)
// and reads them again only if someone asks for them; one whose pixels were edited keeps them.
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
    // The screen the content's pictures are made for.
    static constexpr int kReferenceWidth = 2208;
    static constexpr int kReferenceHeight = 1242;

    // The share of its pixels a content picture is decoded at: in (0, 1], 1 until set (tests and
    // tools see pictures whole). The front end sets it from the screen's size.
    static void setShownScale(double scale);
    static double shownScale();
    // What a screen of that size shows of the reference: 1 when it is as large or larger.
    static double shownScaleFor(int screenWidth, int screenHeight);

    // Each gives nullptr (and a log line) when the input is unusable.
    // The name is the file's stem; resourcePath is the name content refers to it by. Decoded at
    // shownScale().
    static std::shared_ptr<Texture> fromPngFile(const std::filesystem::path& path, std::string resourcePath = {});
    // The same at `scale` of its sides (1 outside (0, 1)), whatever shownScale() is: a picture
    // decoded for the box it is shown in. Safe on a worker thread.
    static std::shared_ptr<Texture> fromPngFileAtScale(const std::filesystem::path& path, double scale,
                                                       std::string resourcePath = {});
    // What fromPngFileAtScale gives for `path`, made from the picture just written there (its
    // pixels at hand, nothing read). Safe on a worker thread.
    static std::shared_ptr<Texture> fromWrittenPicture(const Image& picture, const std::filesystem::path& path,
                                                       double scale);
    // What fromPngFileAtScale gives for `path` (a picture of width x height), its pixels decoded
    // from `copy`, a smaller copy of that picture (a thumbnail): nullptr when the copy cannot be
    // read or holds fewer pixels than `scale` asks for. Safe on a worker thread.
    static std::shared_ptr<Texture> fromSmallerCopy(const std::filesystem::path& copy, const std::filesystem::path& path,
                                                    int width, int height, double scale);
    // The same, its header read now and its pixels decoded only once someone needs them: a
    // scene's pictures that nothing shows (those of templates not yet copied) cost no pixels.
    static std::shared_ptr<Texture> fromPngFileOnDemand(const std::filesystem::path& path,
                                                        std::string resourcePath = {});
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

    // The picture's own size: its file's sides, whatever it was decoded at; else its pixels'.
    int width() const { return file_.empty() ? image_->width() : fileWidth_; }
    int height() const { return file_.empty() ? image_->height() : fileHeight_; }
    // The share of its sides the pixels were decoded at (1: whole).
    double decodedScale() const { return scale_; }

    // The pixels as decoded (read again from the file if they were let go).
    const Image& image() const;
    // The pixels as they are now; never changed by later edits of this texture.
    std::shared_ptr<const Image> snapshot() const;

    // For painting: edit the returned pixels, then call markDirty(). The reference is valid
    // until the next call of editPixels() or snapshot().
    Image& editPixels();
    void markDirty() { ++version_; }
    std::uint64_t version() const { return version_; }
    // After markDirty(): every pixel is opaque (a camera frame), so nobody scans them to find out.
    void markOpaque() {
        opaque_ = true;
        opaqueFor_ = version_;
    }

    // How the pixels' four bytes are ordered: RGBA, as Image has them, or the renderer's own
    // 32-bit ARGB8888 words (0xAARRGGBB; B,G,R,A in memory on a little-endian processor), which
    // go up to the renderer as they are. Frames copied in every frame (the camera) are kept so.
    enum class PixelOrder { Rgba, Argb8888 };
    PixelOrder pixelOrder() const { return order_; }
    void setPixelOrder(PixelOrder order) { order_ = order; }

    // Drawing a texture does not change it, hence the cache is reachable from a const texture.
    RendererCache& rendererCache() const { return cache_; }

    // Called by the renderer once it holds the pixels: a picture read from a file, never edited
    // and with no snapshot out, frees its own copy. True when it did.
    bool releasePixelsAfterUpload() const;
    bool holdsPixels() const { return image_ != nullptr; }

    // The pixels will be needed soon (the renderer asks for every picture of a frame before it
    // uploads the first): a picture not yet decoded starts decoding on a worker thread, so a
    // frame's new pictures decode side by side. Whoever needs them first waits for the worker, or
    // decodes them itself if the worker has not begun.
    void prefetch() const;
    // Decoding on a worker thread, not finished yet.
    bool stillDecoding() const;
    // About how many pixels it holds once decoded.
    std::uint64_t decodedPixelCount() const;

    // Every pixel fully opaque, as far as is known: false while the pixels have not been seen
    // (not decoded yet) since the last change.
    bool knownOpaque() const;
    // The same without looking at the pixels: true only when it was found (or marked) for this
    // version already.
    bool opaqueAlreadyKnown() const { return opaqueFor_ == version_ && opaque_; }

private:
    struct Decoding;
    void reload() const;

    mutable std::shared_ptr<Image> image_;  // nullptr: decoding, or let go after the upload
    mutable std::shared_ptr<Decoding> decoding_;  // the worker's result, until taken
    std::string name_;
    std::string resourcePath_;
    int fileWidth_ = 0;
    int fileHeight_ = 0;
    std::filesystem::path file_;  // where the pixels can be read again; empty: nowhere
    double scale_ = 1;            // the share of its sides they were decoded at
    bool edited_ = false;
    PixelOrder order_ = PixelOrder::Rgba;
    std::uint64_t version_ = 1;
    mutable bool opaque_ = false;
    mutable std::uint64_t opaqueFor_ = 0;  // the version opaque_ was found for
    mutable RendererCache cache_;
};

template <>
struct AssetKind<Texture> {
    static constexpr const char* name = "texture";
};

} // namespace engine
