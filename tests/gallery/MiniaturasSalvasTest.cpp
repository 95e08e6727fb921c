#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/BackgroundWork.h"
#include "engine/media/Png.h"
#include "engine/media/Texture.h"
#include "gallery/MiniaturasSalvas.h"
#include "tests/support/TempFolder.h"

using meadow::MiniaturasSalvas;

namespace {

engine::Image solid(int w, int h, engine::Rgba8 colour) { return engine::Image(w, h, colour); }

std::shared_ptr<engine::Texture> decoded(const std::filesystem::path& foto, engine::Vec2 size, double scale) {
    auto d = MiniaturasSalvas::decodifica(foto, size, scale);
    d->wait();
    return d->texture();
}

int copies(const std::filesystem::path& foto) {
    int n = 0;
    std::error_code ec;
    const std::string prefix = foto.stem().string() + ".";
    for (const auto& e : std::filesystem::directory_iterator(MiniaturasSalvas::pasta(foto), ec)) {
        const std::string name = e.path().filename().string();
        // "<stem>.<size>-<time>.png": one dot after the stem's.
        n += name.rfind(prefix, 0) == 0 && name.find('.', prefix.size()) == name.size() - 4;
    }
    return n;
}

}  // namespace

// A saved picture leaves a small copy beside the pictures, never among them; a page decodes the
// copy (here told apart by its colour) and shows it as the picture, at the picture's own size.
// A picture changed since, or a page that needs more pixels than the copy holds, decodes the
// picture itself, and the changed one gets a new copy in place of the old. Deleting the picture
// takes its copies along.
TEST(MiniaturasSalvas, APageShowsTheSmallCopyOfAPictureAsItIsAndOnlyThen) {
    testsupport::TempFolder folder;
    const std::filesystem::path foto = folder / "Pintura_4-1-2027-101500.png";
    const engine::Rgba8 red{200, 0, 0, 255}, blue{0, 0, 200, 255}, green{0, 160, 0, 255};
    auto original = std::make_shared<const engine::Image>(solid(1800, 1200, red));
    ASSERT_TRUE(engine::Png::writeFile(*original, foto));
    {
        auto batch = std::make_shared<engine::WorkBatch>();
        engine::BackgroundWork::Collect into(batch);
        MiniaturasSalvas::escreve(foto, original);
        batch->wait();
    }
    const std::filesystem::path copia = MiniaturasSalvas::daFoto(foto);
    ASSERT_TRUE(std::filesystem::exists(copia));
    EXPECT_EQ(copia.parent_path().parent_path(), folder.path());
    const auto header = engine::Png::readFileHeader(copia);
    EXPECT_EQ(header.sourceWidth, MiniaturasSalvas::kLado);
    EXPECT_EQ(header.sourceHeight, 427);

    ASSERT_TRUE(engine::Png::writeFile(solid(header.sourceWidth, header.sourceHeight, blue), copia));
    auto small = decoded(foto, {1800, 1200}, 0.1);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width(), 1800);
    EXPECT_EQ(small->decodedScale(), 0.1);
    EXPECT_EQ(small->image().width(), 180);
    EXPECT_EQ(small->image().pixel(90, 60), blue);

    // More pixels than the copy holds: the picture itself.
    EXPECT_EQ(decoded(foto, {1800, 1200}, 0.5)->image().pixel(5, 5), red);

    // The picture written anew: its old copy is not used, and a new one replaces it.
    ASSERT_TRUE(engine::Png::writeFile(solid(1800, 1201, green), foto));
    auto anew = decoded(foto, {1800, 1201}, 0.1);
    EXPECT_EQ(anew->image().pixel(5, 5), green);
    EXPECT_TRUE(std::filesystem::exists(MiniaturasSalvas::daFoto(foto)));
    EXPECT_FALSE(std::filesystem::exists(copia));
    EXPECT_EQ(copies(foto), 1);

    // Another picture whose name starts the same keeps its copy.
    const std::filesystem::path outra = folder / "Pintura_4-1-2027-101500.2.png";
    ASSERT_TRUE(engine::Png::writeFile(solid(1800, 1200, red), outra));
    decoded(outra, {1800, 1200}, 0.1);
    MiniaturasSalvas::esquece(foto);
    EXPECT_EQ(copies(foto), 0);
    EXPECT_TRUE(std::filesystem::exists(MiniaturasSalvas::daFoto(outra)));
}
