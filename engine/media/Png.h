#pragma once
// PNG in and out, over libspng. Whatever the colour type and bit depth, pictures come out as
// RGBA8 with transparency applied. Damaged input gives an error value and one log line.
#include "engine/core/Result.h"
#include "engine/platform/AtomicFile.h"
#include "engine/media/Image.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PngDecodeResult {
    std::optional<Image> image;
    std::string error; // empty on success
    // The sides the file's header gives (the image may be smaller when it was decoded smaller).
    int sourceWidth = 0;
    int sourceHeight = 0;
    explicit operator bool() const { return image.has_value(); }
};

// How hard the encoder works. Fast (run-length deflate after the row filters) is several times
// quicker than zlib's default on photo-like captures and about as small there; Small gives the
// smallest files for flat drawings at a high cost in time; None stores the rows uncompressed.
enum class PngCompression { Fast, Small, None };

// What the decoder holds right now and at most: libspng's own buffers and the pixels being
// decoded, across threads. Tests and benchmarks read it; the process's memory is not a measure.
struct PngDecoderMemory {
    static std::size_t inUse();
    static std::size_t peak();
    // Starts a new peak from what is in use now.
    static void resetPeak();
};

class Png {
public:
    // Files larger than this are not read at all.
    static constexpr std::uintmax_t kMaxFileBytes = 256u * 1024u * 1024u;
    // More pixels than this are refused, whatever the sides: twice what a 4K screen (8.3 million)
    // shows, far beyond a phone's or a tablet's, and at most 64 MiB decoded. A header that asks
    // for more than its file's bytes could ever hold is refused too, before a row is read.
    static constexpr std::uint64_t kMaxPixels = 4096u * 4096u;

    // `source` names the bytes in the error text (a path, "gallery upload" ...).
    static PngDecodeResult decode(std::span<const std::uint8_t> bytes, std::string_view source = "PNG data");
    static PngDecodeResult decodeFile(const std::filesystem::path& path);
    // Decoded row by row; a picture of more than `maxPixels` comes out downsampled to fit them
    // (aspect kept), as its rows are read, so it never costs its own size. The file is streamed.
    static PngDecodeResult decodeWithin(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels,
                                        std::string_view source = "PNG data");
    static PngDecodeResult decodeFileWithin(const std::filesystem::path& path, std::uint64_t maxPixels);
    // Decoded at `scale` (0, 1] of its sides (each at least one pixel), downsampled as its rows
    // are read; 1 decodes it whole.
    static PngDecodeResult decodeFileAtScale(const std::filesystem::path& path, double scale);
    // Only the header: sourceWidth and sourceHeight, or the error (and a log line); no image.
    static PngDecodeResult readFileHeader(const std::filesystem::path& path);

    // 8-bit RGBA, or 8-bit truecolour when every pixel is opaque (a capture): plain PNG either way.
    // The file's bytes; a failure is logged.
    static Result<std::vector<std::uint8_t>> encode(const Image& image,
                                                    PngCompression compression = PngCompression::Fast);
    // Encodes, then writes the file whole or not at all.
    static Result<> writeFile(const Image& image, const std::filesystem::path& path,
                              WriteMode mode = WriteMode::ReplaceExisting,
                              PngCompression compression = PngCompression::Fast);
};

} // namespace engine
