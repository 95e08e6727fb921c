/*
 * Decodes PNG data into RGBA8 images and encodes images back, through libspng. A decode makes a
 * limited context, attaches a buffer or an open file, has readHeader judge the announced picture,
 * and only then allocates pixels. Whole decodes from memory take one libspng call; bounded and
 * scaled ones go through decodeRows, which feeds a RowDownsampler when the result is smaller than
 * the source. Two atomic counters shared by all threads follow the decoder's buffers and pixels.
 * What libspng or the checks refuse comes back as error text, logged here once.
 */
#include "engine/media/Png.h"

#include "engine/core/Log.h"
#include "engine/media/RowDownsampler.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <spng.h>
#include <system_error>
#include <zlib.h>

namespace engine {
namespace {

// Ancillary chunks (text, ICC profiles ...) are of no use to us; bound what they may cost.
constexpr std::size_t kMaxChunkBytes = 64u * 1024u * 1024u;
constexpr std::size_t kMaxChunkCacheBytes = 8u * 1024u * 1024u;

// Deflate at its best packs 258 bytes into two bits: no PNG holds more than this many raw
// bytes per byte of the file.
constexpr std::uintmax_t kDeflateMostRatio = 1032;

// The decoder's accounting: libspng's buffers (through the allocator below) and the pixels a
// decode fills, whatever thread decodes.
std::atomic<std::size_t> bytesInUse{0};
std::atomic<std::size_t> bytesPeak{0};

// Adds to the total, then lifts the peak to it. A failed exchange reloads `peak`, so the loop ends
// when this total is stored or another thread has stored one at least as high.
void charge(std::size_t bytes) {
    const std::size_t now = bytesInUse.fetch_add(bytes) + bytes;
    std::size_t peak = bytesPeak.load();
    while (now > peak && !bytesPeak.compare_exchange_weak(peak, now)) {}
}

// Must be given exactly what was charged: the total is unsigned and would wrap below zero.
void release(std::size_t bytes) { bytesInUse.fetch_sub(bytes); }

// Counts `bytes` as the decoder's for as long as it lives.
class Charge {
public:
    explicit Charge(std::size_t bytes) : bytes_(bytes) { charge(bytes_); }
    ~Charge() { release(bytes_); }
    // A copy would give the same bytes back twice when both were destroyed.
    Charge(const Charge&) = delete;
    Charge& operator=(const Charge&) = delete;

private:
    std::size_t bytes_;
};

// libspng's allocations, each with its size in front so that freeing knows what it gives back.
constexpr std::size_t kSizeHeader = alignof(std::max_align_t);

// Takes the start of the real allocation, not the pointer libspng holds, which lies kSizeHeader
// bytes further on.
std::size_t sizeOf(unsigned char* block) {
    std::size_t bytes = 0;
    std::memcpy(&bytes, block, sizeof bytes);
    return bytes;
}

// Where kSizeHeader is 16, a request for 100 bytes takes 116 from malloc, charges 100 and returns
// the address 16 bytes in. A header as long as the strictest alignment keeps the returned pointer
// aligned as malloc's would be.
void* countedMalloc(std::size_t bytes) {
    // Without this the sum would wrap and a huge request would get a tiny block.
    if (bytes > std::numeric_limits<std::size_t>::max() - kSizeHeader) return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(bytes + kSizeHeader));
    if (!block) return nullptr;
    std::memcpy(block, &bytes, sizeof bytes);
    charge(bytes);
    return block + kSizeHeader;
}

void countedFree(void* pointer) {
    if (!pointer) return;
    auto* block = static_cast<unsigned char*>(pointer) - kSizeHeader;
    release(sizeOf(block));
    std::free(block);
}

void* countedRealloc(void* pointer, std::size_t bytes) {
    if (!pointer) return countedMalloc(bytes);
    // Failing here, as below, leaves the old block valid and still charged, which is what a caller
    // of realloc expects.
    if (bytes > std::numeric_limits<std::size_t>::max() - kSizeHeader) return nullptr;
    auto* block = static_cast<unsigned char*>(pointer) - kSizeHeader;
    // Read before realloc, which may free the old block.
    const std::size_t old = sizeOf(block);
    auto* moved = static_cast<unsigned char*>(std::realloc(block, bytes + kSizeHeader));
    if (!moved) return nullptr;
    std::memcpy(moved, &bytes, sizeof bytes);
    // The old size goes before the new one is charged, so the peak does not add the two together.
    release(old);
    charge(bytes);
    return moved + kSizeHeader;
}

void* countedCalloc(std::size_t count, std::size_t size) {
    // The product must not wrap; a size of zero skips the test, which would divide by it.
    if (size != 0 && count > std::numeric_limits<std::size_t>::max() / size) return nullptr;
    void* pointer = countedMalloc(count * size);
    if (pointer) std::memset(pointer, 0, count * size);
    return pointer;
}

// The members are positional: malloc, realloc, calloc, free.
spng_alloc countedAllocator{countedMalloc, countedRealloc, countedCalloc, countedFree};

struct ContextFree {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextFree>;

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileClose>;

// A decoder context with the limits every decode keeps.
Context decoder() {
    Context ctx(spng_ctx_new2(&countedAllocator, 0));
    if (!ctx) return ctx;
    // Sides past these limits make the header call itself fail, which readHeader turns into a
    // message naming the allowed range.
    spng_set_image_limits(ctx.get(), Image::kMaxSide, Image::kMaxSide);
    spng_set_chunk_limits(ctx.get(), kMaxChunkBytes, kMaxChunkCacheBytes);
    return ctx;
}

// Logs as it builds the result, so callers in this file hand a failure up unchanged and it is
// logged once.
PngDecodeResult decodeFailure(std::string_view source, std::string_view why) {
    PngDecodeResult result;
    result.error = concat("cannot decode PNG '", source, "': ", why);
    Log::warning(result.error);
    return result;
}

// libspng's words, except where a plainer reason helps whoever reads the log.
std::string reason(int err) {
    if (err == SPNG_IO_EOF || err == SPNG_EOF) return "the data ends too early (truncated)";
    return spng_strerror(err);
}

// Samples as stored in the file, not in the decoded RGBA8: a palette pixel is one index.
int samplesPerPixel(std::uint8_t colourType) {
    switch (colourType) {
    case SPNG_COLOR_TYPE_TRUECOLOR: return 3;
    case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA: return 2;
    case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA: return 4;
    default: return 1; // grayscale, palette
    }
}

// Reads the header and says why the picture it announces is refused (empty when it is not).
// `available` is what holds the compressed rows: the whole input, an upper bound.
std::string readHeader(spng_ctx* ctx, std::uintmax_t available, spng_ihdr& ihdr) {
    if (int err = spng_get_ihdr(ctx, &ihdr)) {
        // Say which limit a too-large (or zero) side broke.
        if (err == SPNG_EWIDTH || err == SPNG_EHEIGHT || err == SPNG_EUSER_WIDTH || err == SPNG_EUSER_HEIGHT)
            return concat(reason(err), " (sides must be 1..", Image::kMaxSide, ")");
        return reason(err);
    }
    // libspng checks these too; checked here again so Image's precondition never rests on it.
    if (ihdr.width == 0 || ihdr.height == 0 || ihdr.width > Image::kMaxSide || ihdr.height > Image::kMaxSide)
        return concat("refused picture of ", ihdr.width, "x", ihdr.height, " (sides must be 1..", Image::kMaxSide, ")");
    // Widened before multiplying, so the product cannot wrap in 32 bits.
    const std::uint64_t pixels = std::uint64_t{ihdr.width} * ihdr.height;
    if (pixels > Png::kMaxPixels)
        return concat("refused picture of ", ihdr.width, "x", ihdr.height, ": more than the ", Png::kMaxPixels,
                      " pixels a picture may have");
    // Each row is a filter byte and its samples; interlacing only adds to that.
    const std::uint64_t rowBytes =
        (std::uint64_t{ihdr.width} * static_cast<std::uint64_t>(samplesPerPixel(ihdr.color_type)) * ihdr.bit_depth + 7) / 8;
    // The bits of a row are rounded up to bytes: ten 1-bit pixels take 2, plus the filter byte. A
    // 4096x4096 picture of 8-bit RGBA has 4096 x 16385 = 67,112,960 raw bytes.
    const std::uint64_t rawBytes = std::uint64_t{ihdr.height} * (1 + rowBytes);
    // That picture needs at least 65,031 bytes of input by this test, so a tiny file cannot make
    // the decoder allocate its 64 MiB. The division rounds down, which errs towards accepting.
    if (rawBytes / kDeflateMostRatio > available)
        return concat("refused picture of ", ihdr.width, "x", ihdr.height, ": ", available,
                      " bytes cannot hold its ", rawBytes, " bytes of rows");
    return {};
}

// The sides of the picture within `maxPixels`, the aspect kept as well as whole pixels allow.
std::pair<int, int> sidesWithin(const spng_ihdr& ihdr, std::uint64_t maxPixels) {
    const int width = static_cast<int>(ihdr.width);
    const int height = static_cast<int>(ihdr.height);
    // At least one pixel, so the scale is above zero and the loop below can reach its end at 1x1.
    maxPixels = std::max<std::uint64_t>(maxPixels, 1);
    if (std::uint64_t{ihdr.width} * ihdr.height <= maxPixels) return {width, height};
    // Both sides shrink by the square root of the pixel ratio: 4000x3000 within 3,000,000 gives
    // 0.5, so 2000x1500.
    const double scale = std::sqrt(static_cast<double>(maxPixels) / (static_cast<double>(width) * height));
    int w = std::clamp(static_cast<int>(width * scale), 1, width);
    int h = std::clamp(static_cast<int>(height * scale), 1, height);
    // Raising a side to 1 can leave too many pixels: 1600x1 within 100 scales by 0.25 to 400x1,
    // and the loop takes the width down to 100. The longer side gives way first, so neither falls
    // below 1.
    while (std::uint64_t(w) * std::uint64_t(h) > maxPixels) {
        if (w >= h && w > 1)
            --w;
        else
            --h;
    }
    return {w, h};
}

// Adam7: the first column and the column step of each pass.
constexpr int kPassFirstX[7] = {0, 4, 0, 2, 0, 1, 0};
// Indexed by libspng's pass number, from 0: pass 1 starts at column 4 and steps by 8, so it brings
// columns 4, 12, 20 and so on.
constexpr int kPassStepX[7] = {8, 8, 4, 4, 2, 2, 1};

// Decodes row by row; a picture over `maxPixels` is downsampled as its rows come, so it never
// exists at its own size.
PngDecodeResult decodeRows(spng_ctx* ctx, const spng_ihdr& ihdr, std::pair<int, int> sides, std::string_view source) {
    // `sides` must not exceed the header's, or RowDownsampler's constructor throws; both sizing
    // functions keep to that.
    const auto [width, height] = sides;
    const bool shrinking = width != static_cast<int>(ihdr.width) || height != static_cast<int>(ihdr.height);
    // With no buffer, the progressive flag only prepares the decode; the loop below draws the
    // rows.
    if (int err = spng_decode_image(ctx, nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE))
        return decodeFailure(source, reason(err));

    const std::size_t rowBytes = std::size_t{ihdr.width} * Image::kBytesPerPixel;
    std::optional<Image> image;
    std::optional<RowDownsampler> downsampler;
    std::vector<std::uint8_t> row;
    // Counts the result's pixels; a shrinking decode adds one source row and the downsampler's
    // working memory, never the whole source picture.
    std::size_t held = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * Image::kBytesPerPixel;
    if (shrinking) {
        downsampler.emplace(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height), width, height);
        row.resize(rowBytes);
        held += rowBytes + downsampler->scratchBytes();
    } else {
        image.emplace(width, height);
    }
    // Lives to the end of the function, so the failure returns give the bytes back too.
    const Charge charged(held);

    int err = 0;
    do {
        spng_row_info info{};
        if ((err = spng_get_row_info(ctx, &info))) break;
        const int y = static_cast<int>(info.row_num);
        // The row number is used to index the image, so it is checked before anything is written.
        if (y < 0 || y >= static_cast<int>(ihdr.height)) {
            err = SPNG_EINTERNAL;
            break;
        }
        // Full size: libspng puts each pass's pixels straight into their places in the row.
        std::uint8_t* out = shrinking ? row.data() : image->row(y).data();
        err = spng_decode_row(ctx, out, rowBytes);
        // SPNG_EOI comes back together with the last row, whose pixels are good and still have to
        // be added.
        if (shrinking && (err == 0 || err == SPNG_EOI)) {
            // An interlaced row brings only its pass's columns, and `row` keeps older pixels
            // between them, so the downsampler is told which columns are fresh.
            if (ihdr.interlace_method == SPNG_INTERLACE_NONE)
                downsampler->addRow(y, row);
            else if (info.pass >= 0 && info.pass < 7)
                downsampler->addPassRow(y, row, kPassFirstX[info.pass], kPassStepX[info.pass]);
        }
    } while (err == 0);
    // The loop leaves only on a non-zero code; SPNG_EOI is the one that means every row arrived.
    if (err != SPNG_EOI) return decodeFailure(source, reason(err));
    return {shrinking ? downsampler->take() : std::move(*image), {}, static_cast<int>(ihdr.width),
            static_cast<int>(ihdr.height)};
}

using Sizing = std::function<std::pair<int, int>(const spng_ihdr&)>;
// `sizing` chooses the result's sides from a header that readHeader has already accepted. Declared
// here because the public methods above its definition call it.
PngDecodeResult decodeFileSized(const std::filesystem::path& path, const Sizing& sizing);

// Starts at byte 3, the alpha of the first RGBA pixel, and stops at the first one below 255.
bool isOpaque(const Image& image) {
    const auto pixels = image.bytes();
    for (std::size_t i = 3; i < pixels.size(); i += Image::kBytesPerPixel)
        if (pixels[i] != 255) return false;
    return true;
}

Failure encodeFailure(std::string_view why) {
    Failure failed{concat("cannot encode PNG: ", why)};
    Log::warning(failed.reason);
    return failed;
}

} // namespace

PngDecodeResult Png::decode(std::span<const std::uint8_t> bytes, std::string_view source) {
    if (bytes.empty()) return decodeFailure(source, "no data");
    Context ctx = decoder();
    if (!ctx) return decodeFailure(source, "out of memory");
    // The context reads `bytes` in place, so they must stay alive until the decode ends.
    if (int err = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size())) {
        return decodeFailure(source, reason(err));
    }
    spng_ihdr ihdr{};
    if (std::string refused = readHeader(ctx.get(), bytes.size(), ihdr); !refused.empty())
        return decodeFailure(source, refused);

    size_t size = 0;
    if (int err = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size)) {
        return decodeFailure(source, reason(err));
    }
    Image image(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height));
    const Charge charged(image.bytes().size());
    // libspng is about to write `size` bytes into the image, so the two must agree exactly.
    if (size != image.bytes().size()) return decodeFailure(source, "unexpected decoded size");
    if (int err = spng_decode_image(ctx.get(), image.bytes().data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS)) {
        return decodeFailure(source, reason(err));
    }
    return {std::move(image), {}, static_cast<int>(ihdr.width), static_cast<int>(ihdr.height)};
}

PngDecodeResult Png::decodeWithin(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels, std::string_view source) {
    if (bytes.empty()) return decodeFailure(source, "no data");
    Context ctx = decoder();
    if (!ctx) return decodeFailure(source, "out of memory");
    if (int err = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size())) return decodeFailure(source, reason(err));
    spng_ihdr ihdr{};
    if (std::string refused = readHeader(ctx.get(), bytes.size(), ihdr); !refused.empty())
        return decodeFailure(source, refused);
    // The limit only picks the sides; a picture already within it is decoded row by row at full
    // size.
    return decodeRows(ctx.get(), ihdr, sidesWithin(ihdr, maxPixels), source);
}

PngDecodeResult Png::decodeFileWithin(const std::filesystem::path& path, std::uint64_t maxPixels) {
    return decodeFileSized(path, [maxPixels](const spng_ihdr& ihdr) { return sidesWithin(ihdr, maxPixels); });
}

// A scale of 1 or more, or one that is not above zero, leaves the sides as they are.
PngDecodeResult Png::decodeFileAtScale(const std::filesystem::path& path, double scale) {
    return decodeFileSized(path, [scale](const spng_ihdr& ihdr) {
        return RowDownsampler::sidesAtScale(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height), scale);
    });
}

namespace {

// A file opened for streaming with its header read: the file's bytes are never all in memory.
struct StreamedPng {
    // Declared before the context, so it is destroyed after it: the context never outlives the
    // file it reads.
    File file;
    Context ctx;
    spng_ihdr ihdr{};
};

// Empty on success, else why the file cannot be read.
std::string openStreamed(const std::filesystem::path& path, StreamedPng& png) {
    std::error_code ec;
    // The size also serves readHeader as the upper bound on the compressed rows.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return ec.message();
    if (size == 0) return "no data";
    png.file = File(std::fopen(path.c_str(), "rb"));
    if (!png.file) return "cannot read the file";
    png.ctx = decoder();
    if (!png.ctx) return "out of memory";
    if (int err = spng_set_png_file(png.ctx.get(), png.file.get())) return reason(err);
    return readHeader(png.ctx.get(), size, png.ihdr);
}

PngDecodeResult decodeFileSized(const std::filesystem::path& path, const Sizing& sizing) {
    const std::string source = path.string();
    StreamedPng png;
    if (std::string why = openStreamed(path, png); !why.empty()) return decodeFailure(source, why);
    // The context has read only the header so far and goes on from there to the rows.
    return decodeRows(png.ctx.get(), png.ihdr, sizing(png.ihdr), source);
}

} // namespace

PngDecodeResult Png::readFileHeader(const std::filesystem::path& path) {
    StreamedPng png;
    if (std::string why = openStreamed(path, png); !why.empty()) return decodeFailure(path.string(), why);
    PngDecodeResult result;
    result.sourceWidth = static_cast<int>(png.ihdr.width);
    result.sourceHeight = static_cast<int>(png.ihdr.height);
    return result;
}

std::size_t PngDecoderMemory::inUse() { return bytesInUse.load(); }

std::size_t PngDecoderMemory::peak() { return bytesPeak.load(); }

// Starts from the current total rather than zero, since bytes still held count towards the new
// peak.
void PngDecoderMemory::resetPeak() { bytesPeak.store(bytesInUse.load()); }

PngDecodeResult Png::decodeFile(const std::filesystem::path& path) {
    const std::string source = path.string();
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return decodeFailure(source, ec.message());
    if (size > kMaxFileBytes) return decodeFailure(source, concat("file of ", size, " bytes is too large"));

    std::ifstream in(path, std::ios::binary);
    // An empty file gives an empty vector and a read of nothing, and decode then reports "no
    // data".
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // Also fails when the file has become shorter than the size taken above.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        return decodeFailure(source, "cannot read the file");
    }
    return decode(bytes, source);
}

Result<std::vector<std::uint8_t>> Png::encode(const Image& image, PngCompression compression) {
    if (image.empty()) return encodeFailure("the picture is empty");
    // Uses libspng's default allocator, so encoding is not counted in PngDecoderMemory. The
    // counted one would return a pointer past its size header, which std::free below could not
    // take.
    Context ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) return encodeFailure("out of memory");
    // The encoder gathers the file in its own memory, which is fetched once the picture is
    // finished.
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    switch (compression) {
    case PngCompression::Fast:
        // Only the deflate strategy changes; the row filters stay on and produce the runs it looks
        // for.
        spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_STRATEGY, Z_RLE);
        break;
    case PngCompression::Small:
        spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 9);
        break;
    case PngCompression::None:
        spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 0);
        // Filters only prepare rows for compression, so with none they would cost time and save
        // nothing.
        spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING);
        break;
    }

    // An opaque picture (every capture of the screen) is written without its alpha: a quarter
    // fewer bytes to compress now and to inflate and unfilter whenever it is read.
    const bool opaque = isOpaque(image);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(image.width());
    ihdr.height = static_cast<std::uint32_t>(image.height());
    ihdr.bit_depth = 8;
    ihdr.color_type = opaque ? SPNG_COLOR_TYPE_TRUECOLOR : SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    // The colour type set here fixes what SPNG_FMT_PNG means below: 4 bytes a pixel with alpha, 3
    // without.
    if (int err = spng_set_ihdr(ctx.get(), &ihdr)) return encodeFailure(spng_strerror(err));

    const auto pixels = image.bytes();
    if (!opaque) {
        if (int err = spng_encode_image(ctx.get(), pixels.data(), pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE))
            return encodeFailure(spng_strerror(err));
    } else {
        // Starts a row-by-row encode without pixels, so no second whole picture is needed in RGB.
        if (int err = spng_encode_image(ctx.get(), nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE))
            return encodeFailure(spng_strerror(err));
        // One row, reused: 1920 pixels take 5760 bytes here against 7680 in the image.
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(image.width()) * 3);
        int err = 0;
        for (int y = 0; y < image.height() && err == 0; ++y) {
            const std::uint8_t* in = pixels.data() + static_cast<std::size_t>(y) * image.stride();
            for (std::size_t x = 0; x < static_cast<std::size_t>(image.width()); ++x) {
                rgb[x * 3] = in[x * 4];
                rgb[x * 3 + 1] = in[x * 4 + 1];
                rgb[x * 3 + 2] = in[x * 4 + 2];
            }
            err = spng_encode_row(ctx.get(), rgb.data(), rgb.size());
        }
        // The last row returns SPNG_EOI, which also ends the loop; even 0 is a failure here, as
        // the file would be unfinished.
        if (err != SPNG_EOI) return encodeFailure(spng_strerror(err));
    }
    size_t length = 0;
    int err = 0;
    // The buffer is ours now, allocated with libspng's default allocator (malloc).
    std::unique_ptr<std::uint8_t, decltype(&std::free)> buffer(
        static_cast<std::uint8_t*>(spng_get_png_buffer(ctx.get(), &length, &err)), &std::free);
    // On failure the pointer is null and `err` says why.
    if (!buffer) return encodeFailure(spng_strerror(err));

    return std::vector<std::uint8_t>(buffer.get(), buffer.get() + length);
}

Result<> Png::writeFile(const Image& image, const std::filesystem::path& path, WriteMode mode,
                        PngCompression compression) {
    const Result<std::vector<std::uint8_t>> encoded = encode(image, compression);
    // Encoding comes first, so a picture that cannot be encoded leaves the disk untouched.
    if (!encoded) return Failure{concat("cannot write '", path.string(), "': ", encoded.error())};
    return writeFileAtomically(path, *encoded, mode);
}

} // namespace engine
