/*
 * Exercises PNG encoding and decoding with round trips, colour types, damaged bytes and pictures
 * larger than their budget. Input comes by three routes: through the encoder under test, through
 * libspng from raw samples, and from chunks assembled by hand so that a header can announce a size
 * its data does not back. The damage cases take one valid file, change a copy of it and repair a
 * checksum where the fault should be found further in. The memory cases reset the decoder's peak,
 * note what is in use, decode, and then compare the two.
 */
#include "engine/media/Png.h"

#include "MediaTestFiles.h"
#include "engine/core/Log.h"
#include "engine/media/RowDownsampler.h"
#include "engine/media/Texture.h"

#include <gtest/gtest.h>
#include <spng.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>

namespace engine {
namespace {

// The standard fixes the output of `mt19937`, so a seed gives the same picture on each platform.
// Alpha is random too, and such bytes hardly compress, which keeps the encoded file long enough to
// cut and edit.
Image noisy(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    Image image(width, height);
    for (auto& byte : image.bytes()) byte = static_cast<std::uint8_t>(random());
    return image;
}

// A googletest `ASSERT` needs a function returning void, so a failed encode is recorded with
// `EXPECT` and an empty vector is returned, which a following decode then refuses.
std::vector<std::uint8_t> encoded(const Image& image) {
    auto result = Png::encode(image);
    EXPECT_TRUE(result) << result.error();
    return result ? *result : std::vector<std::uint8_t>();
}

TEST(Png, RoundTripKeepsEveryPixelAndAlpha) {
    for (auto [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {3, 5}, {5, 3}, {17, 2}, {64, 31}}) {
        // The seed follows from the sides, so 3 x 5 (305) and 5 x 3 (503) hold different noise and
        // swapped sides would show.
        const Image image = noisy(w, h, static_cast<unsigned>(w * 100 + h));
        for (PngCompression compression : {PngCompression::Fast, PngCompression::Small, PngCompression::None}) {
            const auto bytes = Png::encode(image, compression);
            ASSERT_TRUE(bytes) << bytes.error();
            PngDecodeResult back = Png::decode(*bytes);
            ASSERT_TRUE(back) << back.error;
            EXPECT_EQ(*back.image, image) << w << "x" << h << " compression " << int(compression);
        }
    }
}

// A picture without transparency (a screen capture) is written without alpha, a plain truecolour
// PNG, and reads back the same, also downsampled as its rows are read (the mean of each block, as
// of the picture in memory); one translucent pixel keeps the alpha.
TEST(Png, AnOpaquePictureIsWrittenWithoutAlphaAndReadsBackTheSame) {
    test::ScratchFolder folder;
    for (const bool opaque : {true, false}) {
        Image image = noisy(37, 23, 5);
        // Pixels are four bytes with alpha last, so starting at 3 and stepping by 4 makes the
        // noise opaque and leaves its colours alone.
        for (std::size_t i = 3; i < image.bytes().size(); i += 4) image.bytes()[i] = 255;
        // The hardest pixel to notice: the last of the 37 x 23, and only one step from opaque. An
        // encoder that stopped looking early would drop its alpha.
        if (!opaque) image.setPixel(36, 22, {1, 2, 3, 254});
        for (PngCompression compression : {PngCompression::Fast, PngCompression::Small, PngCompression::None}) {
            const std::vector<std::uint8_t> bytes = Png::encode(image, compression).value();
            ASSERT_GT(bytes.size(), 26u);
            // Byte 25 is the colour type: 8 bytes of signature, 4 of length and 4 of type put the
            // header's data at 16, where width and height take 8 bytes and the bit depth one.
            EXPECT_EQ(bytes[25], opaque ? SPNG_COLOR_TYPE_TRUECOLOR : SPNG_COLOR_TYPE_TRUECOLOR_ALPHA) << opaque;
            PngDecodeResult back = Png::decode(bytes);
            ASSERT_TRUE(back) << back.error;
            EXPECT_EQ(*back.image, image) << opaque << " compression " << int(compression);
            test::writeFile(folder / "picture.png", bytes);
            PngDecodeResult small = Png::decodeFileAtScale(folder / "picture.png", 0.3);
            ASSERT_TRUE(small) << small.error;
            // The in-memory shrink is the reference, so reading rows without alpha from the file
            // must give the same pixels as the full RGBA picture.
            EXPECT_EQ(*small.image, RowDownsampler::atScale(image, 0.3)) << opaque << " compression " << int(compression);
        }
    }
}

TEST(Png, EncodeRefusesAnEmptyPicture) {
    const auto result = Png::encode(Image());
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find("empty"), std::string::npos) << result.error();
}

// A PNG of any colour type, written with libspng from raw samples (16-bit ones big-endian).
struct RawPng {
    std::uint32_t width, height;
    std::uint8_t bitDepth, colourType;
    // Rows are packed as PNG stores them: below 8 bits several samples share a byte, the leftmost
    // in the high bits.
    std::vector<std::uint8_t> samples;
    // Left empty, no palette chunk is written; indexed pictures need one.
    std::vector<spng_plte_entry> palette = {};
    // Fills in the transparency chunk, whose meaningful fields depend on the colour type: a gray
    // key, an RGB key or a list of palette alphas. Left empty, no such chunk is written.
    std::function<void(spng_trns&)> transparency = {};
    // 0 stores the rows in order, 1 in Adam7 passes. The samples are given in plain row order
    // either way.
    std::uint8_t interlace = 0;
};

std::vector<std::uint8_t> encodeRaw(const RawPng& raw) {
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(SPNG_CTX_ENCODER), &spng_ctx_free);
    // Must be set before encoding: the context then collects the file in memory, where
    // `spng_get_png_buffer` picks it up below.
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    // The two zeros are the compression and filter methods, for which PNG defines no other value.
    spng_ihdr ihdr{raw.width, raw.height, raw.bitDepth, raw.colourType, 0, 0, raw.interlace};
    EXPECT_EQ(spng_set_ihdr(ctx.get(), &ihdr), 0);
    if (!raw.palette.empty()) {
        spng_plte plte{};
        plte.n_entries = static_cast<std::uint32_t>(raw.palette.size());
        std::copy(raw.palette.begin(), raw.palette.end(), plte.entries);
        EXPECT_EQ(spng_set_plte(ctx.get(), &plte), 0);
    }
    if (raw.transparency) {
        spng_trns trns{};
        raw.transparency(trns);
        EXPECT_EQ(spng_set_trns(ctx.get(), &trns), 0);
    }
    // The raw format takes the samples in the header's own depth and byte order, without
    // conversion. Finalizing writes the end chunk, which completes the file.
    const int err = spng_encode_image(ctx.get(), raw.samples.data(), raw.samples.size(), SPNG_FMT_RAW,
                                      SPNG_ENCODE_FINALIZE);
    EXPECT_EQ(err, 0) << spng_strerror(err);
    size_t length = 0;
    int error = 0;
    auto* buffer = static_cast<std::uint8_t*>(spng_get_png_buffer(ctx.get(), &length, &error));
    std::vector<std::uint8_t> out(buffer, buffer + length);
    // Fetching the buffer hands its ownership to the caller, and freeing the context no longer
    // releases it. The bytes are copied out first, then freed with the C allocator they came from.
    std::free(buffer);
    return out;
}

TEST(Png, EveryColourTypeDecodesToRgba8) {
    struct Case {
        const char* label;
        RawPng png;
        std::vector<Rgba8> expected;
    };
    // The fourth member of each entry is 0, yet the plain palette case expects opaque pixels: a
    // palette's alpha comes from the transparency chunk alone.
    const std::vector<spng_plte_entry> rgbPalette = {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}};
    // Low depths are stretched to the full range: 0xf1 at 4 bits holds 15 and 1, which times 17
    // give 255 and 17. At 16 bits the high byte is kept, so 0x1234 becomes 0x12. A key clears only
    // exact matches, so (10, 20, 31) stays opaque beside the key (10, 20, 30). Palette entries
    // past the alpha list are opaque, as the third one is here. The 2-bit byte 00 01 10 00 holds
    // indices 0, 1 and 2, its last two bits being padding.
    const Case cases[] = {
        {"gray 8", {2, 1, 8, SPNG_COLOR_TYPE_GRAYSCALE, {0x00, 0x80}}, {{0, 0, 0, 255}, {128, 128, 128, 255}}},
        {"gray 16", {2, 1, 16, SPNG_COLOR_TYPE_GRAYSCALE, {0x12, 0x34, 0xff, 0x00}},
         {{0x12, 0x12, 0x12, 255}, {0xff, 0xff, 0xff, 255}}},
        {"gray 4", {2, 1, 4, SPNG_COLOR_TYPE_GRAYSCALE, {0xf1}}, {{255, 255, 255, 255}, {17, 17, 17, 255}}},
        {"gray 1", {3, 1, 1, SPNG_COLOR_TYPE_GRAYSCALE, {0b10100000}},
         {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}}},
        {"gray 8 with a transparent key",
         {2, 1, 8, SPNG_COLOR_TYPE_GRAYSCALE, {0x80, 0x00}, {}, [](spng_trns& t) { t.gray = 0x80; }},
         {{128, 128, 128, 0}, {0, 0, 0, 255}}},
        {"gray and alpha 8", {1, 1, 8, SPNG_COLOR_TYPE_GRAYSCALE_ALPHA, {200, 50}}, {{200, 200, 200, 50}}},
        {"rgb 8", {1, 1, 8, SPNG_COLOR_TYPE_TRUECOLOR, {10, 20, 30}}, {{10, 20, 30, 255}}},
        {"rgb 8 with a transparent key",
         {2, 1, 8, SPNG_COLOR_TYPE_TRUECOLOR, {10, 20, 30, 10, 20, 31}, {},
          [](spng_trns& t) { t.red = 10, t.green = 20, t.blue = 30; }},
         {{10, 20, 30, 0}, {10, 20, 31, 255}}},
        {"rgba 16", {1, 1, 16, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, {0xab, 0xcd, 0x01, 0x02, 0x80, 0x00, 0x7f, 0xff}},
         {{0xab, 0x01, 0x80, 0x7f}}},
        {"palette 8 with alpha entries",
         {3, 1, 8, SPNG_COLOR_TYPE_INDEXED, {0, 1, 2}, rgbPalette,
          [](spng_trns& t) { t.n_type3_entries = 2, t.type3_alpha[0] = 0, t.type3_alpha[1] = 128; }},
         {{255, 0, 0, 0}, {0, 255, 0, 128}, {0, 0, 255, 255}}},
        {"palette 2", {3, 1, 2, SPNG_COLOR_TYPE_INDEXED, {0b00'01'10'00}, rgbPalette},
         {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}}},
    };
    for (const Case& c : cases) {
        PngDecodeResult result = Png::decode(encodeRaw(c.png), c.label);
        ASSERT_TRUE(result) << c.label << ": " << result.error;
        ASSERT_EQ(result.image->width(), static_cast<int>(c.png.width)) << c.label;
        ASSERT_EQ(result.image->height(), 1) << c.label;
        for (std::size_t x = 0; x < c.expected.size(); ++x) {
            const Rgba8 got = result.image->pixel(static_cast<int>(x), 0);
            const Rgba8 want = c.expected[x];
            EXPECT_EQ(got, want) << c.label << " pixel " << x << ": got " << int(got.r) << "," << int(got.g) << ","
                                 << int(got.b) << "," << int(got.a);
        }
    }
}

// Chunk surgery on a valid file, keeping or breaking checksums on purpose.
struct Chunk {
    std::size_t at;     // offset of the length field
    std::uint32_t size; // data bytes
};

// PNG numbers are big-endian. Each byte is widened before its shift, because a plain byte becomes
// a signed int and one of 128 or more would not fit after moving up by 24.
std::uint32_t read32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// The highest byte goes first: 13 is stored as 0, 0, 0, 13. The four bytes must already exist,
// since the vector is not grown.
void write32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

Chunk findChunk(const std::vector<std::uint8_t>& png, const char* type) {
    // Chunks start after the 8-byte signature, and each adds 12 bytes to its data: length, type
    // and checksum. The header has 13 data bytes, so the walk goes from 8 to 33. The lengths must
    // still be intact, so find a chunk before damaging them.
    for (std::size_t at = 8; at + 12 <= png.size(); at += 12 + read32(png, at)) {
        if (std::memcmp(png.data() + at + 4, type, 4) == 0) return {at, read32(png, at)};
    }
    ADD_FAILURE() << "no " << type << " chunk";
    // The test has already failed here; the fallback only gives the caller an offset to go on
    // with, that of the first chunk.
    return {8, 0};
}

void fixCrc(std::vector<std::uint8_t>& png, Chunk chunk) {
    // The checksum covers the type and the data but not the length. For the header at 8 that is 17
    // bytes from offset 12, with the result stored at 29. Call this after the last edit to the
    // chunk.
    const auto crc = crc32(0, png.data() + chunk.at + 4, chunk.size + 4);
    write32(png, chunk.at + 8 + chunk.size, static_cast<std::uint32_t>(crc));
}

// Sets an IHDR field (offset within its data) and repairs the checksum so only the value is wrong.
std::function<void(std::vector<std::uint8_t>&)> withHeader(std::size_t field, std::uint32_t value, int bytes = 4) {
    // Captures by copy, because the returned edit runs long after this call's arguments are gone.
    return [=](std::vector<std::uint8_t>& png) {
        const Chunk ihdr = findChunk(png, "IHDR");
        // Width (offset 0) and height (4) take four bytes. Bit depth (8) and colour type (9) take
        // one, and writing four there would spill into the fields after them.
        if (bytes == 4) {
            write32(png, ihdr.at + 8 + field, value);
        } else {
            png[ihdr.at + 8 + field] = static_cast<std::uint8_t>(value);
        }
        fixCrc(png, ihdr);
    };
}

TEST(Png, DamagedInputGivesAnErrorNotACrash) {
    using Edit = std::function<void(std::vector<std::uint8_t>&)>;
    // Takes a function from the old length to the new one, so a case can cut at a fixed offset or
    // relative to the end.
    auto truncateTo = [](std::function<std::size_t(std::size_t)> size) {
        return [=](std::vector<std::uint8_t>& png) { png.resize(size(png.size())); };
    };
    struct Case {
        const char* label;
        Edit edit;
        // The empty default is found in any string, so such a case demands an error but no
        // particular reason.
        const char* mentions = ""; // part of the reason the error must give
    };
    // The cuts follow the layout: the signature ends at 8 and the header chunk at 33, so 20 lies
    // inside the header. The end chunk is 12 bytes, so dropping 20 also takes the last data
    // chunk's checksum and 4 bytes of its data. Byte 30 lies in the header's checksum, at 29 to
    // 32.
    const Case cases[] = {
        {"empty", truncateTo([](std::size_t) { return 0; }), "no data"},
        {"signature only", truncateTo([](std::size_t) { return 8; }), "truncated"},
        {"cut inside the header", truncateTo([](std::size_t) { return 20; }), "truncated"},
        {"cut after the header", truncateTo([](std::size_t) { return 33; }), "truncated"},
        {"cut halfway", truncateTo([](std::size_t n) { return n / 2; }), "truncated"},
        {"cut inside the last data chunk", truncateTo([](std::size_t n) { return n - 20; }), "truncated"},
        {"not a PNG", [](auto& png) { std::memcpy(png.data(), "GIF89a\0\0", 8); }},
        {"header checksum wrong", [](auto& png) { png[30] ^= 0x01; }},
        {"data checksum wrong", [](auto& png) { png[findChunk(png, "IDAT").at + 20] ^= 0x40; }},
        {"compressed data damaged, checksum repaired",
         [](auto& png) {
             const Chunk idat = findChunk(png, "IDAT");
             // The first 8 data bytes stay, so the zlib header is still valid and the fault lies
             // in the compressed stream. With the checksum repaired, it can only come out while
             // inflating.
             for (std::size_t i = 8; i < idat.size; i += 7) png[idat.at + 8 + i] ^= 0x5a;
             fixCrc(png, idat);
         }},
        {"garbage after the signature",
         [](auto& png) {
             std::mt19937 random(7);
             for (std::size_t i = 8; i < png.size(); ++i) png[i] = static_cast<std::uint8_t>(random());
         }},
        {"zero width", withHeader(0, 0)},
        {"width over the limit", withHeader(0, Image::kMaxSide + 1), "16384"},
        {"height over the limit", withHeader(4, 20000), "16384"},
        {"absurd sides", withHeader(0, 0x7fffffff), "16384"},
        {"unknown colour type", withHeader(9, 5, 1)},
        {"bit depth not allowed for RGBA", withHeader(8, 3, 1)},
    };
    const std::vector<std::uint8_t> valid = encoded(noisy(64, 48, 3));
    // Shows that the unedited file decodes, so each failure below is due to its edit.
    ASSERT_TRUE(Png::decode(valid));
    for (const Case& c : cases) {
        std::vector<std::uint8_t> png = valid;
        c.edit(png);
        // Empties the log, so that the message found below must come from this decode and not from
        // an earlier case.
        Log::clear();
        PngDecodeResult result = Png::decode(png, c.label);
        EXPECT_FALSE(result) << c.label;
        // The label was passed in as the picture's name, and the error must repeat it so that a
        // log line tells which picture was refused.
        EXPECT_NE(result.error.find(c.label), std::string::npos) << c.label << ": " << result.error;
        EXPECT_NE(result.error.find(c.mentions), std::string::npos) << c.label << ": " << result.error;
        EXPECT_TRUE(Log::contains(result.error)) << c.label;
    }
}

TEST(Png, PicturesAtTheSideLimitStillDecode) {
    for (auto [w, h] : std::vector<std::pair<int, int>>{{Image::kMaxSide, 1}, {1, Image::kMaxSide}}) {
        Image image(w, h, {1, 2, 3, 4});
        // The far corner differs from the rest, so a decode that lost the end of the longest row
        // or column would not compare equal.
        image.setPixel(w - 1, h - 1, {9, 8, 7, 6});
        PngDecodeResult back = Png::decode(encoded(image));
        ASSERT_TRUE(back) << back.error;
        EXPECT_EQ(*back.image, image);
    }
}

// A picture of uniform square blocks, each of a colour its block's place gives.
Image blocks(int blocksX, int blocksY, int side) {
    Image image(blocksX * side, blocksY * side);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Integer division gives the block's place, and the colours wrap at 256: column 15 has
            // red 600, stored as 88. For the 16 x 8 blocks used below no two columns share a red,
            // no two rows share a green, and no alpha comes out as 0, which would lose the colour
            // when shrinking.
            const int bx = x / side, by = y / side;
            image.setPixel(x, y, {static_cast<std::uint8_t>(bx * 40), static_cast<std::uint8_t>(by * 60),
                                  static_cast<std::uint8_t>(255 - bx * 20), static_cast<std::uint8_t>(100 + by * 30)});
        }
    return image;
}

std::vector<std::uint8_t> rgbaPng(const Image& image, bool interlaced) {
    const auto bytes = image.bytes();
    // Goes through libspng directly so that the caller can choose interlacing; the decoder reads
    // the two layouts differently when it shrinks.
    return encodeRaw({static_cast<std::uint32_t>(image.width()), static_cast<std::uint32_t>(image.height()), 8,
                      SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, {bytes.begin(), bytes.end()}, {}, {},
                      static_cast<std::uint8_t>(interlaced ? 1 : 0)});
}

TEST(Png, DecodeWithinKeepsPicturesInsideTheBudgetExact) {
    for (bool interlaced : {false, true}) {
        const Image image = noisy(37, 23, interlaced ? 2u : 1u);
        // The budget is exactly the picture's 851 pixels, so the limit itself must count as
        // inside.
        PngDecodeResult within = Png::decodeWithin(rgbaPng(image, interlaced), 37 * 23);
        ASSERT_TRUE(within) << within.error;
        EXPECT_EQ(*within.image, image) << "interlaced " << interlaced;
    }
}

// A picture of 4 x 4 blocks shrunk by four each way: every pixel of the result is its block's
// colour, whether it is the block's mean (rows in order) or its centre (interlaced passes).
TEST(Png, DecodeWithinShrinksALargerPictureToTheBudgetAsItsRowsAreRead) {
    // The source is 64 x 32 and the budget 133 pixels. The expected 16 x 8 takes 128 of them,
    // while one more column (136) or row (144) would go over, so the few spare pixels must not
    // change the size.
    const Image source = blocks(16, 8, 4);
    const Image expected = blocks(16, 8, 1);
    for (bool interlaced : {false, true}) {
        PngDecodeResult within = Png::decodeWithin(rgbaPng(source, interlaced), 16 * 8 + 5);
        ASSERT_TRUE(within) << within.error;
        EXPECT_EQ(*within.image, expected) << "interlaced " << interlaced;
    }

    struct Case {
        const char* label;
        int width, height;
        std::uint64_t maxPixels;
        int expectedWidth, expectedHeight;
    };
    // Sides shrink together and round down, but not below one pixel. 1001 x 999 within 1000 scales
    // by about 0.0316 to 31.7 x 31.6, hence 31 x 31. A strip one pixel thick gives up length only,
    // and a budget of 0 is exceeded by the single pixel that remains.
    const Case cases[] = {
        {"a long strip keeps its one row", Image::kMaxSide, 1, 1000, 1000, 1},
        {"a tall strip keeps its one column", 1, 5000, 700, 1, 700},
        {"odd sides", 1001, 999, 1000, 31, 31},
        {"a budget of nothing still gives a pixel", 300, 200, 0, 1, 1},
    };
    for (const Case& c : cases) {
        PngDecodeResult within = Png::decodeWithin(encoded(Image(c.width, c.height, {9, 99, 199, 255})), c.maxPixels);
        ASSERT_TRUE(within) << c.label << ": " << within.error;
        EXPECT_EQ(within.image->width(), c.expectedWidth) << c.label;
        EXPECT_EQ(within.image->height(), c.expectedHeight) << c.label;
        // The source has one colour, so the last pixel shows that the result was filled to its far
        // corner.
        EXPECT_EQ(within.image->pixel(c.expectedWidth - 1, c.expectedHeight - 1), (Rgba8{9, 99, 199, 255})) << c.label;
    }
}

TEST(Png, ShrinkingWeighsColoursByTheirAlpha) {
    Image image(2, 1);
    // Alpha averages to (255 + 0) / 2 = 127.5, rounded to 128. Each colour is weighted by its
    // pixel's alpha, so red is 255 x 255 / 255 = 255 and blue gets weight 0. An unweighted mean
    // would give a half red, half blue pixel.
    image.setPixel(0, 0, {255, 0, 0, 255});
    image.setPixel(1, 0, {0, 0, 255, 0});
    PngDecodeResult within = Png::decodeWithin(encoded(image), 1);
    ASSERT_TRUE(within) << within.error;
    EXPECT_EQ(within.image->pixel(0, 0), (Rgba8{255, 0, 0, 128})) << "a transparent pixel lends no blue";
}

// Lays out length, type, data and checksum, 12 bytes more than the data. The length counts the
// data only, while the checksum takes in the type as well.
std::vector<std::uint8_t> chunk(const char* type, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out(8);
    write32(out, 0, static_cast<std::uint32_t>(data.size()));
    std::memcpy(out.data() + 4, type, 4);
    out.insert(out.end(), data.begin(), data.end());
    out.resize(out.size() + 4);
    write32(out, out.size() - 4, static_cast<std::uint32_t>(crc32(0, out.data() + 4, static_cast<uInt>(data.size() + 4))));
    return out;
}

// A well-formed header announcing any size, then `data` as its compressed rows.
std::vector<std::uint8_t> announcing(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> ihdr(13);
    write32(ihdr, 0, width);
    write32(ihdr, 4, height);
    // Only depth and colour type need setting; the compression, filter and interlace bytes after
    // them stay 0, which is valid. The header thus passes every check of its form and only the
    // announced size is in question.
    ihdr[8] = 8;
    ihdr[9] = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    // With no data the file is 8 + 25 + 12 + 12 = 57 bytes: signature, header, an empty data chunk
    // and the end chunk.
    for (const auto& part : {chunk("IHDR", ihdr), chunk("IDAT", data), chunk("IEND", {})})
        png.insert(png.end(), part.begin(), part.end());
    return png;
}

TEST(Png, AHeaderIsRefusedWhenItsPictureIsBeyondAScreenOrBeyondWhatItsFileCanHold) {
    std::mt19937 random(5);
    std::vector<std::uint8_t> megabyte(1 << 20);
    for (auto& byte : megabyte) byte = static_cast<std::uint8_t>(random());
    struct Case {
        const char* label;
        std::vector<std::uint8_t> png;
        const char* mentions;
    };
    // 16384 x 16384 is 268435456 pixels, sixteen times the limit, and is refused however much data
    // follows. 4000 x 4000 is 16000000 and passes that limit, so the file's length has to refuse
    // it: each row needs a filter byte and 4 x 4000 bytes, and 4000 rows of 16001 make 64004000.
    const Case cases[] = {
        {"57 bytes announcing 16384x16384", announcing(16384, 16384, {}), "more than the 16777216 pixels a picture may have"},
        {"a megabyte announcing 16384x16384", announcing(16384, 16384, megabyte), "more than the 16777216 pixels a picture may have"},
        {"57 bytes announcing 4000x4000", announcing(4000, 4000, {}), "57 bytes cannot hold its 64004000 bytes"},
    };
    for (const Case& c : cases) {
        // Checks the labels against the files: those starting with 5 must be 57 bytes long, the
        // other one must not.
        ASSERT_EQ(c.png.size() == 57, c.label[0] == '5') << c.label;
        for (bool within : {false, true}) {
            PngDecoderMemory::resetPeak();
            // The baseline is subtracted from the peak, so memory already in use before this
            // decode does not count against it.
            const std::size_t before = PngDecoderMemory::inUse();
            PngDecodeResult result = within ? Png::decodeWithin(c.png, 1000, c.label) : Png::decode(c.png, c.label);
            EXPECT_FALSE(result) << c.label;
            EXPECT_NE(result.error.find(c.mentions), std::string::npos) << c.label << ": " << result.error;
            EXPECT_LT(PngDecoderMemory::peak() - before, 64u * 1024) << c.label << ": refused before a row was read";
        }
    }
}

// A gallery page (six files) of what the data folder may hold, decoded the way the gallery does:
// the decoder's own accounting shows a fixed budget, and each texture within one screen's pixels.
TEST(Png, APageOfHostilePicturesCostsAFixedBudget) {
    test::ScratchFolder folder;
    std::mt19937 random(11);
    std::vector<std::uint8_t> megabyte(1 << 20);
    for (auto& byte : megabyte) byte = static_cast<std::uint8_t>(random());
    auto gray = [](std::uint32_t width, std::uint32_t height, bool interlaced) {
        std::vector<std::uint8_t> samples(std::size_t{width} * height);
        // 251 divides none of the widths used, so each row starts at another point of the pattern
        // and neighbouring rows differ.
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(i % 251);
        return encodeRaw({width, height, 8, SPNG_COLOR_TYPE_GRAYSCALE, std::move(samples), {}, {},
                          static_cast<std::uint8_t>(interlaced ? 1 : 0)});
    };
    const std::vector<std::uint8_t> largest = gray(4096, 4096, false);
    struct File {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int shownWidth = 0, shownHeight = 0;  // 0: not shown
    };
    // The largest picture and the strip both have 16777216 pixels, exactly the limit, so they pass
    // the header check and must be shrunk. Their shown sizes, 2048 x 2048 and 8192 x 512, are both
    // 4194304 pixels; 2508 x 1672 comes just below at 4193376. The truncated file has a good
    // header and fails only once its rows run out.
    const File page[] = {
        {"lies.png", announcing(16384, 16384, {})},
        {"claims.png", announcing(16384, 16384, megabyte)},
        {"largest.png", largest, 2048, 2048},
        {"strip.png", gray(16384, 1024, true), 8192, 512},
        {"interlaced.png", gray(3000, 2000, true), 2508, 1672},
        {"truncated.png", {largest.begin(), largest.begin() + static_cast<std::ptrdiff_t>(largest.size() / 2)}},
    };
    for (const File& f : page) test::writeFile(folder / f.name, f.bytes);

    const std::size_t before = PngDecoderMemory::inUse();
    PngDecoderMemory::resetPeak();
    std::vector<std::shared_ptr<Texture>> shown;
    for (const File& f : page) {
        auto texture = Texture::fromPngFileWithin(folder / f.name, Texture::kScreenPixels);
        EXPECT_EQ(texture != nullptr, f.shownWidth != 0) << f.name;
        if (!texture) continue;
        EXPECT_EQ(texture->width(), f.shownWidth) << f.name;
        EXPECT_EQ(texture->height(), f.shownHeight) << f.name;
        // Keeps the textures alive until the end, as a page on show would, so the check of memory
        // in use below is made while they still exist.
        shown.push_back(texture);
    }
    // One screen of pixels plus a mebibyte for the decoder's own needs, for the page and not per
    // file. Memory that one decode left behind would add to the next one's peak.
    const std::size_t budget = Texture::kScreenPixels * Image::kBytesPerPixel + 1024 * 1024;
    EXPECT_LE(PngDecoderMemory::peak() - before, budget);
    EXPECT_EQ(PngDecoderMemory::inUse(), before) << "the decoder keeps nothing once it is done";

    // A whole decode of the same page, for the record: refused headers still cost nothing.
    PngDecoderMemory::resetPeak();
    // The results are dropped, since only the peak matters. Without shrinking, the bound rises to
    // the largest picture a header may announce, still for one file at a time.
    for (const File& f : page) Png::decodeFile(folder / f.name);
    EXPECT_LE(PngDecoderMemory::peak() - before, Png::kMaxPixels * Image::kBytesPerPixel + 1024 * 1024);
}

TEST(Png, DecodeFileReportsAMissingFile) {
    test::ScratchFolder folder;
    PngDecodeResult result = Png::decodeFile(folder / "absent.png");
    EXPECT_FALSE(result);
    // The error must name the file, so that the message alone tells which one was absent.
    EXPECT_NE(result.error.find("absent.png"), std::string::npos) << result.error;
}

} // namespace
} // namespace engine
