#include "engine/media/Png.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <spng.h>
#include <system_error>
#include <zlib.h>

namespace engine {
namespace {

// Ancillary chunks (text, ICC profiles ...) are of no use to us; bound what they may cost.
constexpr std::size_t kMaxChunkBytes = 64u * 1024u * 1024u;
constexpr std::size_t kMaxChunkCacheBytes = 8u * 1024u * 1024u;

struct ContextFree {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextFree>;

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

PngEncodeResult encodeFailure(std::string_view why) {
    PngEncodeResult result;
    result.error = concat("cannot encode PNG: ", why);
    Log::warning(result.error);
    return result;
}

} // namespace

PngDecodeResult Png::decode(std::span<const std::uint8_t> bytes, std::string_view source) {
    if (bytes.empty()) return decodeFailure(source, "no data");
    Context ctx(spng_ctx_new(0));
    if (!ctx) return decodeFailure(source, "out of memory");

    spng_set_image_limits(ctx.get(), Image::kMaxSide, Image::kMaxSide);
    spng_set_chunk_limits(ctx.get(), kMaxChunkBytes, kMaxChunkCacheBytes);
    if (int err = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size())) {
        return decodeFailure(source, reason(err));
    }

    spng_ihdr ihdr{};
    if (int err = spng_get_ihdr(ctx.get(), &ihdr)) {
        // Say which limit a too-large (or zero) side broke.
        if (err == SPNG_EWIDTH || err == SPNG_EHEIGHT || err == SPNG_EUSER_WIDTH || err == SPNG_EUSER_HEIGHT) {
            return decodeFailure(source, concat(reason(err), " (sides must be 1..", Image::kMaxSide, ")"));
        }
        return decodeFailure(source, reason(err));
    }
    // libspng checks these too; checked here again so Image's precondition never rests on it.
    if (ihdr.width == 0 || ihdr.height == 0 || ihdr.width > Image::kMaxSide || ihdr.height > Image::kMaxSide) {
        return decodeFailure(source, concat("refused picture of ", ihdr.width, "x", ihdr.height,
                                            " (sides must be 1..", Image::kMaxSide, ")"));
    }

    size_t size = 0;
    if (int err = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size)) {
        return decodeFailure(source, reason(err));
    }
    Image image(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height));
    if (size != image.bytes().size()) return decodeFailure(source, "unexpected decoded size");
    if (int err = spng_decode_image(ctx.get(), image.bytes().data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS)) {
        return decodeFailure(source, reason(err));
    }
    return {std::move(image), {}};
}

PngDecodeResult Png::decodeFile(const std::filesystem::path& path) {
    const std::string source = path.string();
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return decodeFailure(source, ec.message());
    if (size > kMaxFileBytes) return decodeFailure(source, concat("file of ", size, " bytes is too large"));

    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        return decodeFailure(source, "cannot read the file");
    }
    return decode(bytes, source);
}

PngEncodeResult Png::encode(const Image& image, PngCompression compression) {
    if (image.empty()) return encodeFailure("the picture is empty");
    Context ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) return encodeFailure("out of memory");
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    switch (compression) {
    case PngCompression::Fast:
        spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_STRATEGY, Z_RLE);
        break;
    case PngCompression::Small:
        spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 9);
        break;
    case PngCompression::None:
        spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 0);
        spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING);
        break;
    }

    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(image.width());
    ihdr.height = static_cast<std::uint32_t>(image.height());
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    if (int err = spng_set_ihdr(ctx.get(), &ihdr)) return encodeFailure(spng_strerror(err));

    const auto pixels = image.bytes();
    if (int err = spng_encode_image(ctx.get(), pixels.data(), pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE)) {
        return encodeFailure(spng_strerror(err));
    }
    size_t length = 0;
    int err = 0;
    // The buffer is ours now, allocated with libspng's default allocator (malloc).
    std::unique_ptr<std::uint8_t, decltype(&std::free)> buffer(
        static_cast<std::uint8_t*>(spng_get_png_buffer(ctx.get(), &length, &err)), &std::free);
    if (!buffer) return encodeFailure(spng_strerror(err));

    PngEncodeResult result;
    result.bytes.assign(buffer.get(), buffer.get() + length);
    return result;
}

FileWriteResult Png::writeFile(const Image& image, const std::filesystem::path& path, WriteMode mode,
                               PngCompression compression) {
    PngEncodeResult encoded = encode(image, compression);
    if (!encoded) return {concat("cannot write '", path.string(), "': ", encoded.error)};
    return writeFileAtomically(path, encoded.bytes, mode);
}

} // namespace engine
