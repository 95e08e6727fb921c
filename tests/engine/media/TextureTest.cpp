#include "engine/media/Texture.h"

#include "MediaTestFiles.h"
#include "engine/core/Log.h"
#include "engine/media/Png.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Texture, FromPngFileHasTheFileSizeNameAndPixels) {
    test::ScratchFolder folder;
    Image picture(7, 3, {1, 2, 3, 255});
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

TEST(Texture, UnusableInputGivesNoTextureAndALogLine) {
    test::ScratchFolder folder;
    test::writeFile(folder / "broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
    Log::clear();
    EXPECT_FALSE(Texture::fromPngFile(folder / "broken.png"));
    EXPECT_TRUE(Log::contains("broken.png"));
    EXPECT_FALSE(Texture::fromPngBytes({}, "nothing"));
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
    cache.handle = std::make_shared<int>(42); // what a front end would keep: its GPU copy
    cache.version = texture->version();

    texture->editPixels().setPixel(1, 1, {255, 0, 0, 255});
    texture->markDirty();
    EXPECT_NE(texture->rendererCache().version, texture->version()); // upload again
    EXPECT_EQ(*std::static_pointer_cast<int>(texture->rendererCache().handle), 42);
}

TEST(Texture, SnapshotsStayAsTheyWereWhileEditingGoesOn) {
    auto texture = Texture::fromImage(Image(4, 4, {0, 0, 0, 255}), "canvas");
    const Image* pixels = &texture->image();
    texture->editPixels().setPixel(0, 0, {1, 1, 1, 255});
    EXPECT_EQ(&texture->image(), pixels) << "no snapshot out: edits happen in place";

    std::shared_ptr<const Image> saved = texture->snapshot();
    texture->editPixels().setPixel(0, 0, {2, 2, 2, 255});
    texture->markDirty();
    EXPECT_EQ(saved->pixel(0, 0), (Rgba8{1, 1, 1, 255}));
    EXPECT_EQ(texture->image().pixel(0, 0), (Rgba8{2, 2, 2, 255}));
}

} // namespace
} // namespace engine
