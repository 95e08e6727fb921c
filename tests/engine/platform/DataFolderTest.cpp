/*
 * Runs a folder of files against real temporary directories: creation on first use, listing by
 * pattern, whole-file writes, refusal of names that are not plain, and the default path taken from
 * the environment. The fixture gives each test a fresh folder and a DataFolder on it, so a test
 * can plant files directly and look at them through the DataFolder, or the reverse. Log lines are
 * part of what is checked, so the log is cleared before each fixture test. The default path test
 * needs no folder and swaps environment variables through scoped guards instead.
 */
#include "engine/platform/DataFolder.h"

#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

using engine::DataFolder;
using engine::Log;
using testsupport::TempFolder;

namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a sink the log still keeps its lines, which Log::contains searches below.
        Log::setSink(nullptr);
        Log::clear();
    }
    void TearDown() override { Log::restoreDefaultSink(); }

    // Goes past DataFolder on purpose, so that files can appear which it did not write itself. The
    // content is the single byte "x".
    void touch(const std::string& name) { std::ofstream(temp / name) << "x"; }

    // Must stay declared before data: members are initialised in this order, and data takes its
    // path from temp.
    TempFolder temp;
    DataFolder data{temp.path()};
};

TEST_F(DataFolderTest, IsCreatedOnFirstUse) {
    DataFolder nested(temp / "a" / "b");
    // The constructor leaves the disk alone; the call to path() on the next line creates both
    // levels, so this check has to come first.
    EXPECT_FALSE(std::filesystem::exists(temp / "a"));
    EXPECT_EQ(nested.path(), temp / "a" / "b");
    EXPECT_TRUE(std::filesystem::is_directory(temp / "a" / "b"));
}

TEST_F(DataFolderTest, ListsMatchingFilesDirectlyInTheFolderByName) {
    for (const char* name : {"Selfie_02-01-2024-101010.png", "Pintura_01-01-2024-090000.png", "notes.txt",
                             "photo.PNG", ".hidden.png"})
        touch(name);
    std::filesystem::create_directories(temp / "folder.png");
    std::ofstream(temp / "folder.png" / "inner.png") << "x";

    using Names = std::vector<std::string>;
    // Four entries miss "*.png" or are passed over: photo.PNG differs in case, .hidden.png needs a
    // pattern that starts with a dot, folder.png is a directory and notes.txt has another ending.
    // inner.png lies a level too deep.
    EXPECT_EQ(data.list("*.png"), (Names{"Pintura_01-01-2024-090000.png", "Selfie_02-01-2024-101010.png"}));
    EXPECT_EQ(data.list("Selfie_*"), (Names{"Selfie_02-01-2024-101010.png"}));
    EXPECT_EQ(data.list("*.gif"), Names{});
    EXPECT_EQ(data.list(".*"), (Names{".hidden.png"}));
}

TEST_F(DataFolderTest, RefusesNamesThatLeaveTheFolder) {
    std::filesystem::create_directories(temp / "inside");
    DataFolder inner(temp / "inside");
    touch("outside.png");
    // outside.png exists one level up, so refusing "../outside.png" cannot be put down to a
    // missing file. Two dots are refused even inside a name, as in "a..b.png".
    for (const char* name : {"../outside.png", "..", ".", "", "sub/file.png", "/etc/passwd", "a..b.png"}) {
        SCOPED_TRACE(name);
        // Cleared per name, so the message found below was logged for this name and not for an
        // earlier one.
        Log::clear();
        EXPECT_FALSE(inner.write(name, bytesOf("overwritten")));
        EXPECT_FALSE(inner.read(name).has_value());
        EXPECT_FALSE(inner.remove(name));
        EXPECT_FALSE(inner.exists(name));
        EXPECT_TRUE(Log::contains("not a plain file name"));
    }
    EXPECT_EQ(data.read("outside.png"), bytesOf("x")) << "the file outside is untouched";
}

TEST_F(DataFolderTest, WritesWholeFilesAndLeavesNoTemporaryBehind) {
    ASSERT_TRUE(data.write("Pintura.png", bytesOf("first")));
    ASSERT_TRUE(data.write("Pintura.png", bytesOf("second, longer")));
    EXPECT_EQ(data.read("Pintura.png"), bytesOf("second, longer"));

    // 3 MiB and 17 bytes is no round block size, so a short last piece would show. The fill runs
    // 0, 131, 6 and so on, 262 wrapping to 6, and repeats after 256 bytes.
    std::vector<std::uint8_t> big(3 * 1024 * 1024 + 17);
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 131);
    ASSERT_TRUE(data.write("big.bin", big));
    EXPECT_EQ(data.read("big.bin"), big);

    EXPECT_FALSE(data.writeNew("Pintura.png", bytesOf("third"))) << "writeNew never replaces";
    EXPECT_EQ(data.read("Pintura.png"), bytesOf("second, longer"));
    EXPECT_TRUE(data.writeNew("Selfie.png", bytesOf("new")));
    EXPECT_EQ(data.read("Selfie.png"), bytesOf("new"));

    // A target that cannot be replaced (a folder) fails whole.
    std::filesystem::create_directories(temp / "taken.png");
    EXPECT_FALSE(data.write("taken.png", bytesOf("lost")));

    using Names = std::vector<std::string>;
    // Capitals sort before "big.bin", and the folder taken.png is not listed. The two patterns
    // together cover plain and hidden leftovers.
    EXPECT_EQ(data.list("*"), (Names{"Pintura.png", "Selfie.png", "big.bin"}));
    EXPECT_EQ(data.list(".*"), Names{}) << "no temporary file is left";
}

TEST_F(DataFolderTest, ReadsAndDeletesByName) {
    // An absent file reads as nullopt, while the empty file below reads as an empty vector;
    // callers can tell the two apart.
    EXPECT_EQ(data.read("missing.png"), std::nullopt);
    EXPECT_FALSE(data.remove("missing.png"));
    EXPECT_FALSE(Log::contains("data folder")) << "an absent file is not trouble";

    ASSERT_TRUE(data.write("empty.png", {}));
    EXPECT_EQ(data.read("empty.png"), std::vector<std::uint8_t>{});
    EXPECT_TRUE(data.remove("empty.png"));
    EXPECT_FALSE(data.exists("empty.png"));
}

TEST_F(DataFolderTest, UniqueNameSkipsTakenNames) {
    EXPECT_EQ(data.uniqueName("Selfie_01", ".png"), "Selfie_01.png");
    touch("Selfie_01.png");
    touch("Selfie_01-2.png");
    // Counting starts at 2: the bare name and "-2" are taken, so "-3" is the first free one.
    EXPECT_EQ(data.uniqueName("Selfie_01", ".png"), "Selfie_01-3.png");
}

// Sets a variable for one scope, or unsets it when value is null, and puts the earlier state back
// at the end. The name is kept as a pointer, so it must outlive the guard; the literals used below
// do.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change, since setenv may invalidate what getenv
        // returned. An empty old_ means the variable was not set, and the destructor then unsets
        // it.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolderDefaultPath, FollowsTheEnvironment) {
    struct Case {
        const char* dataDir;
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    // MEADOW_DATA_DIR wins and is used as it stands; XDG_DATA_HOME and then HOME follow, with
    // folders appended. An empty value counts as unset, and a relative XDG_DATA_HOME is passed
    // over.
    const Case cases[] = {
        {"/srv/meadow", "/xdg", "/home/ana", "/srv/meadow"},
        {nullptr, "/xdg", "/home/ana", "/xdg/meadow-steps"},
        {"", "/xdg", "/home/ana", "/xdg/meadow-steps"},
        {nullptr, nullptr, "/home/ana", "/home/ana/.local/share/meadow-steps"},
        {nullptr, "relative/xdg", "/home/ana", "/home/ana/.local/share/meadow-steps"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // The guards end with each pass, so no case sees the variables of the one before.
        ScopedEnv dataDir("MEADOW_DATA_DIR", c.dataDir);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DataFolder::defaultPath(), std::filesystem::path(c.expected));
    }
}

} // namespace
