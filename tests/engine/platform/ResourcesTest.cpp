/*
 * Exercises the Resources loader against real files in a temporary folder: lookup by extensionless
 * path, sharing through the cache, release, damaged and missing files, path refusal and folder
 * listing. Nearly every test builds a Fixture first, writes pictures, sounds or raw bytes under
 * its root, then loads them and checks the pointers returned and the lines logged. Resources and
 * Log are global state, so the Fixture redirects both on construction and puts them back on
 * destruction. The last test needs no files and changes an environment variable instead.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/media/AudioClip.h"
#include "engine/media/Image.h"
#include "engine/media/Png.h"
#include "engine/media/Texture.h"
#include "engine/platform/Resources.h"
#include "engine/core/AssetLoaders.h"
#include "tests/support/TempFolder.h"

using engine::AudioClip;
using engine::Resources;
using engine::Texture;

namespace {

namespace fs = std::filesystem;

// Member order matters: root is built from folder, so folder must be declared first. The
// destructor body runs before either member is destroyed, so Resources has stopped pointing into
// the temporary folder by the time it goes.
struct Fixture {
    testsupport::TempFolder folder;
    fs::path root = folder / "Resources";

    Fixture() {
        engine::Log::setSink(nullptr);
        // Several tests count log lines, so lines left by an earlier test would spoil their
        // totals.
        engine::Log::clear();
        Resources::setRoot(root);
    }
    ~Fixture() {
        Resources::setRoot(Resources::contentFolder() / "Resources");
        engine::Log::restoreDefaultSink();
    }
    // The image is one pixel high, and width acts as a marker a test can read back to tell which
    // picture it got. The path is given without its extension, just as it is passed to load. A
    // failed write throws, which ends the test there instead of letting later checks fail
    // confusingly.
    void picture(const std::string& relative, int width = 2) const {
        fs::create_directories((root / relative).parent_path());
        if (auto written = engine::Png::writeFile(engine::Image(width, 1, {1, 2, 3, 255}), root / (relative + ".png")); !written)
            throw std::runtime_error(written.error());
    }
    void file(const fs::path& path, const std::string& bytes) const {
        fs::create_directories(path.parent_path());
        // Binary mode keeps the bytes exactly as given, and the temporary stream closes at the end
        // of the statement, so the file is complete before the test reads it.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A PCM WAV header and `frames` silent 16-bit mono samples at 8000 Hz.
    void wav(const std::string& relative, std::uint32_t frames) const {
        std::string b = "RIFF";
        // Appends the lowest byte first, as WAV requires: 16000 (0x3E80) becomes 80 3E 00 00.
        auto u32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        auto u16 = [&](std::uint32_t v) {
            b += static_cast<char>(v & 0xFF);
            b += static_cast<char>((v >> 8) & 0xFF);
        };
        // The RIFF size leaves out its own 8-byte preamble: 4 for "WAVE", 24 for the format chunk
        // and 8 for the data chunk header make 36, plus two bytes a sample. With 8000 frames the
        // data is 16000 bytes, the size field 16036 and the sound one second long.
        u32(36 + frames * 2);
        b += "WAVEfmt ";
        u32(16);
        u16(1);
        u16(1);
        u32(8000);
        u32(16000);
        u16(2);
        u16(16);
        b += "data";
        u32(frames * 2);
        file(root / (relative + ".wav"), b + std::string(frames * 2, '\0'));
    }
};

// Counts matching lines, not occurrences: a line holding the text twice still adds one.
std::size_t linesWith(const std::string& text) {
    std::size_t n = 0;
    for (const auto& line : engine::Log::lines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

} // namespace

TEST(Resources, LoadsPicturesByPathAndSharesThem) {
    Fixture f;
    f.picture("Imagens/BtnMusicaON", 5);
    auto texture = Resources::load<Texture>("Imagens/BtnMusicaON");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 5);
    EXPECT_EQ(texture->resourcePath(), "Imagens/BtnMusicaON");
    // Compares pointers, so a second equal texture would fail; the very same object must come
    // back.
    EXPECT_EQ(Resources::load<Texture>("Imagens/BtnMusicaON"), texture);

    // Scene files reach the same resources through the loader table.
    const auto* loader = engine::AssetLoaders::find(engine::AssetKind<Texture>::name);
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ((*loader)("Imagens/BtnMusicaON"), texture);
    EXPECT_NE(engine::AssetLoaders::find(engine::AssetKind<AudioClip>::name), nullptr);

    Resources::clearCache();
    auto again = Resources::load<Texture>("Imagens/BtnMusicaON");
    ASSERT_NE(again, nullptr);
    // The old texture is still held here, so its address cannot be reused and a different pointer
    // proves a new object.
    EXPECT_NE(again, texture);  // read afresh
}

TEST(Resources, ReleasingUnusedKeepsWhatIsHeldAndFreesTheRest) {
    Fixture f;
    f.picture("Imagens/Mantida");
    f.picture("Imagens/Solta");
    auto mantida = Resources::load<Texture>("Imagens/Mantida");
    // The returned shared pointer is a temporary that dies with this statement; the weak one
    // watches the object without keeping it alive.
    std::weak_ptr<Texture> solta = Resources::load<Texture>("Imagens/Solta");
    ASSERT_FALSE(solta.expired());  // the cache alone holds it
    Resources::releaseUnused();
    EXPECT_TRUE(solta.expired());
    EXPECT_EQ(Resources::load<Texture>("Imagens/Mantida"), mantida);
    EXPECT_NE(Resources::load<Texture>("Imagens/Solta"), nullptr);
}

TEST(Resources, SoundsAreWavElseOgg) {
    Fixture f;
    f.wav("Audios/AudioMenu", 8000);
    f.wav("Audios/Both", 4000);
    // The two files share a base name, and only the WAV has a length of 4000 / 8000 = 0.5 seconds,
    // so the length checked below shows which was picked.
    f.file(f.root / "Audios/Both.ogg", "OggS-not-chosen");
    f.file(f.root / "Audios/OnlyOgg.ogg", std::string("OggS") + std::string(60, '\0'));

    auto menu = Resources::load<AudioClip>("Audios/AudioMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_NEAR(menu->lengthSeconds(), 1.0, 1e-6);
    auto both = Resources::load<AudioClip>("Audios/Both");
    ASSERT_NE(both, nullptr);
    EXPECT_NEAR(both->lengthSeconds(), 0.5, 1e-6);
    EXPECT_NE(Resources::load<AudioClip>("Audios/OnlyOgg"), nullptr);
}

TEST(Resources, MissingOrUnreadableGivesNullAndOneLogLine) {
    Fixture f;
    EXPECT_EQ(Resources::load<Texture>("Imagens/Nothing"), nullptr);
    EXPECT_EQ(Resources::load<Texture>("Imagens/Nothing"), nullptr);
    EXPECT_EQ(linesWith("Imagens/Nothing"), 1u);

    f.file(f.root / "Imagens/Broken.png", "not a png at all");
    EXPECT_EQ(Resources::load<Texture>("Imagens/Broken"), nullptr);
    // A broken file may log more than one line, so the count after the first load is the baseline
    // and the second load must add nothing.
    const std::size_t logged = linesWith("Broken");
    EXPECT_GE(logged, 1u);
    EXPECT_EQ(Resources::load<Texture>("Imagens/Broken"), nullptr);
    EXPECT_EQ(linesWith("Broken"), logged);

    EXPECT_EQ(Resources::load("no-such-kind", "Imagens/Nothing"), nullptr);
    EXPECT_TRUE(engine::Log::contains("no resource kind \"no-such-kind\""));
}

TEST(Resources, AFileThatCannotBeReadIsToldAsDamagedNotMissingEachTimeItIsAsked) {
    Fixture f;
    // The eight-byte PNG signature is genuine but what follows is not, so the file looks like a
    // picture until its contents are read.
    f.file(f.root / "Imagens/Broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + "cut short");
    const auto broken = f.root / "Imagens/Broken.png";
    // The error must be returned in full on both asks, while the log, checked after the loop, gets
    // its damaged line just once.
    for (int ask = 0; ask < 2; ++ask) {
        SCOPED_TRACE(ask);
        const auto damaged = Resources::find("texture", "Imagens/Broken");
        ASSERT_FALSE(damaged);
        EXPECT_EQ(damaged.error(), "damaged resource \"Imagens/Broken\" (texture): " + broken.string() + " cannot be read");
        const auto missing = Resources::find("texture", "Imagens/Nothing");
        ASSERT_FALSE(missing);
        EXPECT_EQ(missing.error(), "missing resource \"Imagens/Nothing\" (texture)");
    }
    EXPECT_EQ(linesWith("resources: damaged resource \"Imagens/Broken\""), 1u);
    EXPECT_FALSE(engine::Log::contains("no texture \"Imagens/Broken\""));
    f.picture("Imagens/Good");
    EXPECT_NE(*Resources::find("texture", "Imagens/Good"), nullptr);
}

TEST(Resources, RefusesPathsThatLeaveTheFolder) {
    Fixture f;
    f.picture("Imagens/Inside");
    // Real files outside the resource folder, which a bad path would reach.
    ASSERT_TRUE(engine::Png::writeFile(engine::Image(1, 1), f.folder / "Outside.png"));
    const std::string absolute = (f.folder / "Outside").string();
    // The first two paths climb to the real Outside.png. Others, such as the doubled slash or
    // leading "./", would lead to the existing Inside picture if normalised, so their refusal
    // rests on spelling alone.
    for (const std::string path : {"../Outside", "Imagens/../../Outside", "/etc/hostname", absolute.c_str(),
                                   "Imagens\\Inside", "", "Imagens//Inside", "./Imagens/Inside", "Imagens/Inside/"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Resources::load<Texture>(path), nullptr);
        EXPECT_TRUE(Resources::loadAll<Texture>(path).empty());
    }
    EXPECT_FALSE(Resources::isSafePath("a/../b"));
    EXPECT_TRUE(Resources::isSafePath("Imagens/Numeros/3/3_4"));
    // The plain spelling still loads, which shows the refusals above were not caused by a missing
    // picture.
    EXPECT_NE(Resources::load<Texture>("Imagens/Inside"), nullptr);
}

TEST(Resources, LoadAllGivesAFolderInPlainNameOrder) {
    Fixture f;
    // Written out of order on purpose. Names compare character by character, not as numbers, so
    // 3_10 sorts between 3_1 and 3_2.
    for (const char* name : {"3_2", "3_10", "3_1"}) f.picture(std::string("Imagens/Numeros/3/") + name);
    f.file(f.root / "Imagens/Numeros/3/notes.txt", "not a picture");
    f.picture("Imagens/Numeros/3/deeper/3_9");  // in a subfolder: not part of the folder

    auto all = Resources::loadAll<Texture>("Imagens/Numeros/3");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->resourcePath(), "Imagens/Numeros/3/3_1");
    EXPECT_EQ(all[1]->resourcePath(), "Imagens/Numeros/3/3_10");
    EXPECT_EQ(all[2]->resourcePath(), "Imagens/Numeros/3/3_2");
    EXPECT_EQ(Resources::load<Texture>("Imagens/Numeros/3/3_10"), all[1]);

    EXPECT_TRUE(Resources::loadAll<Texture>("Imagens/Numeros/7").empty());
    EXPECT_TRUE(engine::Log::contains("no folder \"Imagens/Numeros/7\""));
}

TEST(Resources, ContentFolderComesFromTheEnvironmentOrTheBuild) {
    const char* before = std::getenv("MEADOW_CONTENT_DIR");
    // Copied at once, because changing the variable can invalidate the pointer getenv returned.
    const std::string saved = before ? before : "";
    ::setenv("MEADOW_CONTENT_DIR", "/srv/meadow/content", 1);
    EXPECT_EQ(Resources::contentFolder(), fs::path("/srv/meadow/content"));
    ::unsetenv("MEADOW_CONTENT_DIR");
    // Here the name is a macro set by the build, unlike the quoted environment variable of the
    // same name, and it is the fallback once that variable is unset.
    EXPECT_EQ(Resources::contentFolder(), fs::path(MEADOW_CONTENT_DIR));
    if (before) ::setenv("MEADOW_CONTENT_DIR", saved.c_str(), 1);
}
