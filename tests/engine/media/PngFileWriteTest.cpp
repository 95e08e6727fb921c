// Writing PNG files whole or not at all.
#include "engine/media/Png.h"

#include "MediaTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace engine {
namespace {

using Names = std::vector<std::string>;

// googletest builds a new fixture for each test, so each starts with its own folder and can
// compare the whole listing with `entries()`. The two pictures differ in size, so decoding the
// file tells which write it holds.
class PngFileWrite : public ::testing::Test {
protected:
    test::ScratchFolder folder;
    const Image picture = Image(3, 5, {10, 20, 30, 40});
    const Image other = Image(2, 2, {200, 100, 50, 25});
};

TEST_F(PngFileWrite, WritesADecodableFileAndLeavesNoTemporary) {
    const auto path = folder / "picture.png";
    ASSERT_TRUE(Png::writeFile(picture, path));
    EXPECT_EQ(folder.entries(), Names{"picture.png"});
    PngDecodeResult back = Png::decodeFile(path);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back.image, picture);
}

TEST_F(PngFileWrite, ReplacesAnEarlierFileWhole) {
    const auto path = folder / "picture.png";
    ASSERT_TRUE(Png::writeFile(picture, path));
    ASSERT_TRUE(Png::writeFile(other, path));
    EXPECT_EQ(folder.entries(), Names{"picture.png"});
    EXPECT_EQ(*Png::decodeFile(path).image, other);
}

// The first write succeeds in this mode because the name is still free. The second must fail and
// leave both the listing and the decoded picture as they were.
TEST_F(PngFileWrite, KeepExistingNeverReplacesAnEarlierFile) {
    const auto path = folder / "saved.png";
    ASSERT_TRUE(Png::writeFile(picture, path, WriteMode::KeepExisting));
    const engine::Result<> second = Png::writeFile(other, path, WriteMode::KeepExisting);
    ASSERT_FALSE(second);
    EXPECT_NE(second.error().find("already exists"), std::string::npos) << second.error();
    EXPECT_EQ(folder.entries(), Names{"saved.png"});
    EXPECT_EQ(*Png::decodeFile(path).image, picture);
}

// The empty listing shows that the writer does not create the missing parent folder.
TEST_F(PngFileWrite, AFolderThatIsNotThereFailsAndCreatesNothing) {
    const engine::Result<> result = Png::writeFile(picture, folder / "missing" / "picture.png");
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find("missing"), std::string::npos) << result.error();
    EXPECT_EQ(folder.entries(), Names{});
}

TEST_F(PngFileWrite, AFailedRenameLeavesTheTargetAndNoTemporary) {
    // A folder in the target's place: the bytes are written beside it, then the rename fails.
    const auto target = folder / "picture.png";
    std::filesystem::create_directory(target);
    test::writeFile(target / "inside.txt", {1, 2, 3});
    // Both modes run on the same target, so the second pass also starts from what the first one
    // left. The file inside shows that the folder was neither emptied nor replaced.
    for (WriteMode mode : {WriteMode::ReplaceExisting, WriteMode::KeepExisting}) {
        EXPECT_FALSE(Png::writeFile(picture, target, mode));
        EXPECT_EQ(folder.entries(), Names{"picture.png"});
        EXPECT_EQ(test::readFile(target / "inside.txt"), (std::vector<std::uint8_t>{1, 2, 3}));
    }
}

TEST_F(PngFileWrite, AnUnencodablePictureLeavesTheEarlierFile) {
    const auto path = folder / "picture.png";
    ASSERT_TRUE(Png::writeFile(picture, path));
    // A picture without pixels cannot be encoded, and that failure must leave the file from the
    // first write in place.
    EXPECT_FALSE(Png::writeFile(Image(), path));
    EXPECT_EQ(folder.entries(), Names{"picture.png"});
    EXPECT_EQ(*Png::decodeFile(path).image, picture);
}

} // namespace
} // namespace engine
