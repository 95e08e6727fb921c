/*
 * Checks how textures are made from PNG files, images and raw pixels, and what they report while
 * those pixels are edited, let go after an upload and read again. The tests that need files write
 * their own PNGs to a scratch folder, then follow a texture through its calls. Size, version and
 * the opaque answer stay available without the pixels, and image() brings the pixels back. The
 * shown scale and the log are shared between tests, so the scale is put back to 1 and the log is
 * cleared before a line is looked for.
 */
#include "engine/media/Texture.h"

#include "MediaTestFiles.h"
#include "engine/core/Log.h"
#include "engine/media/BackgroundTextureDecode.h"
#include "engine/media/Png.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Texture, FromPngFileHasTheFileSizeNameAndPixels) {
    test::ScratchFolder folder;
    Image picture(7, 3, {1, 2, 3, 255});
    // The odd pixel ends the first row of a picture that is not square, so swapped axes or a
    // mirrored row would fail the comparison with image().
    picture.setPixel(6, 0, {9, 9, 9, 9});
    ASSERT_TRUE(Png::writeFile(picture, folder / "BtnMusicaON.png"));

    auto texture = Texture::fromPngFile(folder / "BtnMusicaON.png", "Imagens/BtnMusicaON");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 7);
    EXPECT_EQ(texture->height(), 3);
    EXPECT_EQ(texture->name(), "BtnMusicaON");
    EXPECT_EQ(texture->resourcePath(), "Imagens/BtnMusicaON");
    EXPECT_EQ(texture->image(), picture);
}

TEST(Texture, AContentPictureIsDecodedAtTheShownScaleAndKeepsItsOwnSize) {
    test::ScratchFolder folder;
    ASSERT_TRUE(Png::writeFile(Image(2208, 1242, {10, 20, 30, 255}), folder / "Fundo.png"));
    // Width and height give the same ratio here: 1280 / 2208 and 720 / 1242 are both about 0.58.
    EXPECT_DOUBLE_EQ(Texture::shownScaleFor(1280, 720), 1280.0 / 2208.0);
    // Twice 2208 × 1242, yet the scale stops at 1 instead of reaching 2.
    EXPECT_DOUBLE_EQ(Texture::shownScaleFor(4416, 2484), 1.0);

    Texture::setShownScale(0.5);
    auto texture = Texture::fromPngFile(folder / "Fundo.png", "Imagens/Fundo");
    // Put back before the first assertion that can leave the test, or later tests would load their
    // pictures at half size.
    Texture::setShownScale(1);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 2208);  // layouts and sprite rectangles measure this
    EXPECT_EQ(texture->height(), 1242);
    // Only the pixels shrink: 2208 × 0.5 = 1104 and 1242 × 0.5 = 621.
    EXPECT_EQ(texture->image().width(), 1104);
    EXPECT_EQ(texture->image().height(), 621);
    EXPECT_EQ(texture->image().pixel(500, 300), (Rgba8{10, 20, 30, 255}));
}

// Decoded on a worker at a scale of its own, whatever the shown scale; the pixels, once let go,
// come back at that scale. A damaged file gives no texture, and the waiter still wakes.
TEST(Texture, ABackgroundDecodeAtAScaleKeepsThatScale) {
    test::ScratchFolder folder;
    ASSERT_TRUE(Png::writeFile(Image(400, 100, {10, 20, 30, 255}), folder / "Foto.png"));
    // Seven bytes are fewer than the eight of a PNG signature, so the decode fails at the very
    // start.
    test::writeFile(folder / "Quebrada.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
    // Differs from the 0.1 asked for below, so a decode that used the shown scale would come out
    // 200 wide instead of 40. It is put back only after both waits, when no decode is still
    // running.
    Texture::setShownScale(0.5);
    BackgroundTextureDecode decode(folder / "Foto.png", 0.1);
    BackgroundTextureDecode broken(folder / "Quebrada.png", 0.1);
    decode.wait();
    broken.wait();
    Texture::setShownScale(1);
    EXPECT_TRUE(decode.ready());
    auto texture = decode.texture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 400);
    EXPECT_DOUBLE_EQ(texture->decodedScale(), 0.1);
    EXPECT_EQ(texture->image().width(), 40);
    EXPECT_EQ(texture->image().height(), 10);
    ASSERT_TRUE(texture->releasePixelsAfterUpload());
    // The shown scale is 1 by now, so a second read that ignored decodedScale() would give 400
    // here.
    EXPECT_EQ(texture->image().width(), 40);
    EXPECT_EQ(broken.texture(), nullptr);
}

TEST(Texture, PixelsLetGoAfterTheUploadAreReadAgainWhenAsked) {
    test::ScratchFolder folder;
    Image picture(5, 4, {1, 2, 3, 255});
    ASSERT_TRUE(Png::writeFile(picture, folder / "Pic.png"));
    auto texture = Texture::fromPngFile(folder / "Pic.png");
    ASSERT_TRUE(texture);
    const std::uint64_t version = texture->version();

    EXPECT_TRUE(texture->releasePixelsAfterUpload());
    // Asked before image(), because that call reads the pixels in again.
    EXPECT_FALSE(texture->holdsPixels());
    EXPECT_EQ(texture->width(), 5);
    EXPECT_EQ(texture->image(), picture);
    // A renderer compares versions to decide on an upload. Reading the same file again must leave
    // the number alone, or each release would cost another upload.
    EXPECT_EQ(texture->version(), version);  // nothing to upload again

    // What keeps its pixels: an edited picture, one with a snapshot out, one from no file.
    texture->editPixels().setPixel(0, 0, {9, 9, 9, 9});
    texture->markDirty();
    // The edit exists only in memory; letting go here would bring back the file's pixel (0, 0) and
    // lose it.
    EXPECT_FALSE(texture->releasePixelsAfterUpload());
    EXPECT_EQ(texture->image().pixel(0, 0), (Rgba8{9, 9, 9, 9}));
    auto other = Texture::fromPngFile(folder / "Pic.png");
    // The snapshot has to stay in a variable: a dropped one would no longer count as out, and the
    // release could go through.
    auto held = other->snapshot();
    EXPECT_FALSE(other->releasePixelsAfterUpload());
    EXPECT_FALSE(Texture::fromImage(picture, "made")->releasePixelsAfterUpload());
}

TEST(Texture, OnDemandPicturesReadTheirHeaderNowAndTheirPixelsWhenNeeded) {
    test::ScratchFolder folder;
    Image picture(6, 2, {4, 5, 6, 255});
    ASSERT_TRUE(Png::writeFile(picture, folder / "Pic.png"));
    Log::clear();
    // The header is read during the call, so a missing file shows up here and not at the first
    // image().
    EXPECT_FALSE(Texture::fromPngFileOnDemand(folder / "missing.png"));
    EXPECT_TRUE(Log::contains("missing.png"));

    // Asked for on this thread, or started on a worker first: the same pixels either way.
    for (bool prefetched : {false, true}) {
        auto texture = Texture::fromPngFileOnDemand(folder / "Pic.png", "Imagens/Pic");
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->width(), 6);
        EXPECT_EQ(texture->height(), 2);
        EXPECT_FALSE(texture->holdsPixels());
        // The picture is in fact opaque; false means only that no pixels have been looked at.
        EXPECT_FALSE(texture->knownOpaque()) << "not seen yet";
        if (prefetched) {
            texture->prefetch();
            texture->prefetch();  // once is enough
        }
        EXPECT_EQ(texture->image(), picture) << prefetched;
        EXPECT_TRUE(texture->knownOpaque());
    }

    // A file spoilt after its header was read: no pixels, and a log line.
    auto spoilt = Texture::fromPngFileOnDemand(folder / "Pic.png");
    // The texture already has its size from the good header, so the failure can only come when the
    // pixels are read.
    test::writeFile(folder / "Pic.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
    Log::clear();
    spoilt->prefetch();
    EXPECT_TRUE(spoilt->image().empty());
    // Checked after image(), which has to have the outcome of the prefetch before it can answer.
    EXPECT_TRUE(Log::contains("Pic.png"));
}

TEST(Texture, KnownOpaqueFollowsThePixelsThroughEditsAndTheUpload) {
    test::ScratchFolder folder;
    ASSERT_TRUE(Png::writeFile(Image(3, 3, {1, 2, 3, 255}), folder / "Solid.png"));
    auto texture = Texture::fromPngFile(folder / "Solid.png");
    EXPECT_TRUE(texture->releasePixelsAfterUpload());
    EXPECT_TRUE(texture->knownOpaque()) << "found before the pixels went";

    auto canvas = Texture::fromImage(Image(2, 2, {0, 0, 0, 255}), "canvas");
    EXPECT_TRUE(canvas->knownOpaque());
    // One pixel with alpha 254 instead of 255 is enough to end the opaque answer.
    canvas->editPixels().setPixel(1, 1, {0, 0, 0, 254});
    canvas->markDirty();
    EXPECT_FALSE(canvas->knownOpaque());
    // An empty image has no transparent pixel either, but it must not count as opaque.
    EXPECT_FALSE(Texture::fromImage(Image(), "empty")->knownOpaque());
}

TEST(Texture, UnusableInputGivesNoTextureAndALogLine) {
    test::ScratchFolder folder;
    test::writeFile(folder / "broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
    Log::clear();
    EXPECT_FALSE(Texture::fromPngFile(folder / "broken.png"));
    EXPECT_TRUE(Log::contains("broken.png"));
    EXPECT_FALSE(Texture::fromPngBytes({}, "nothing"));
    // A 2 × 2 picture needs 2 × 2 × 4 = 16 bytes, so 10 are refused and the 16 below are accepted.
    const std::vector<std::uint8_t> tooFew(10);
    EXPECT_FALSE(Texture::fromPixels(2, 2, tooFew, "short"));

    const std::vector<std::uint8_t> four(16, 7);
    auto fine = Texture::fromPixels(2, 2, four, "fine");
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine->image().pixel(1, 1), (Rgba8{7, 7, 7, 7}));
}

TEST(Texture, EditsBumpTheVersionTheRendererCacheIsCheckedAgainst) {
    auto texture = Texture::fromImage(Image(4, 4), "canvas");
    Texture::RendererCache& cache = texture->rendererCache();
    // The handle does not carry its type, so whoever reads it must cast to the type that was
    // stored, as the last line of this test does.
    cache.handle = std::make_shared<int>(42); // what a front end would keep: its GPU copy
    cache.version = texture->version();

    texture->editPixels().setPixel(1, 1, {255, 0, 0, 255});
    texture->markDirty();
    EXPECT_NE(texture->rendererCache().version, texture->version()); // upload again
    // An edit leaves the old handle in place; only the differing versions tell that it is out of
    // date.
    EXPECT_EQ(*std::static_pointer_cast<int>(texture->rendererCache().handle), 42);
}

TEST(Texture, SnapshotsStayAsTheyWereWhileEditingGoesOn) {
    auto texture = Texture::fromImage(Image(4, 4, {0, 0, 0, 255}), "canvas");
    // Kept to compare addresses: the same address after an edit shows that no copy was made.
    const Image* pixels = &texture->image();
    texture->editPixels().setPixel(0, 0, {1, 1, 1, 255});
    EXPECT_EQ(&texture->image(), pixels) << "no snapshot out: edits happen in place";

    std::shared_ptr<const Image> saved = texture->snapshot();
    // With a snapshot out, this edit has to go to separate pixels, so saved keeps 1 while the
    // texture moves on to 2.
    texture->editPixels().setPixel(0, 0, {2, 2, 2, 255});
    texture->markDirty();
    EXPECT_EQ(saved->pixel(0, 0), (Rgba8{1, 1, 1, 255}));
    EXPECT_EQ(texture->image().pixel(0, 0), (Rgba8{2, 2, 2, 255}));
}

} // namespace
} // namespace engine
