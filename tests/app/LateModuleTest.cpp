// The app's executable reaches OpenCV and FFmpeg only through the late module beside it. Each case
// runs the app from a folder of its own (a link to the built executable) with the module as built,
// without it, or with a damaged file in its place (junk, the module cut short, another library),
// and plays a script of what a pupil would see.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/LateModule.h"
#include "tests/support/RunApp.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

enum class Module { Built, Missing, Damaged, CutShort, Foreign };

// The app and, as asked, its module in a fresh folder of the build tree (where a hard link works).
fs::path appFolder(const std::string& name, Module module) {
    const fs::path folder = fs::path(MEADOW_BINARY_DIR) / "test-output" / ("late-module-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path built = MEADOW_APP_PATH;
    const auto place = [&](const fs::path& from, const fs::path& to) {
        std::error_code ec;
        fs::create_hard_link(from, to, ec);
        if (ec) fs::copy_file(from, to);
    };
    place(built, folder / built.filename());
    for (const char* name : {engine::LateModule::kFileName, engine::LateModule::kCameraDevicesFileName,
                             engine::LateModule::kWebClientFileName}) {
        const fs::path file = folder / name;
        const fs::path source = built.parent_path() / name;
        // Only the vision module is cut short or replaced; the others come as built.
        const bool vision = std::string(name) == engine::LateModule::kFileName;
        const Module what = vision || module == Module::Missing || module == Module::Damaged ? module : Module::Built;
        if (what == Module::Missing) continue;
        // The build's record of the module goes with it, as an installer copies both.
        fs::copy_file(source.string() + ".sum", file.string() + ".sum");
        if (what == Module::Built) place(source, file);
        if (what == Module::Damaged) std::ofstream(file) << "not a shared module\n";
        if (what == Module::CutShort) {
            // Short of its code pages: mapping it as it is faults the process.
            fs::copy_file(source, file);
            fs::resize_file(file, 100000);
        }
        if (what == Module::Foreign) {
            // The system's zlib: a sound shared module, but not this one.
            Dl_info info{};
            EXPECT_NE(dladdr(reinterpret_cast<void*>(&zlibVersion), &info), 0);
            fs::copy_file(info.dli_fname, file);
        }
    }
    return folder / built.filename();
}

struct Case {
    const char* name;
    Module module;
    std::vector<std::string> args;
    const char* script;
    bool records = false;  // with --record-camera, through the module of camera devices
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// From the opening to the main menu through the opening movie, and an AR activity on the camera
// movie of page 2. While the movie plays game time stands, so its scene is still there 3 s on;
// without the module it does not play and the scene goes on when its 2.7 s are up. Without the
// module the page cannot be tracked either, and the activity hands over to its twin.
const char* const kTrouble = "expect log the module of cameras, AR tracking and movies cannot be loaded\n";
const char* const kOpeningWithoutMovie =
    "expect scene Abertura\nwait 5.3\nexpect scene videoAbertura\n"
    "expect log movie: cannot open\nexpect log movies cannot be decoded without the engine's module\n"
    "wait 6\nexpect scene menuPrincipal\nexpect active PainelLogin\n";
const char* const kArWithoutTracker =
    "set-pref usuario aluno1\nwait 0.5\nexpect log ar: the pages cannot be tracked\n"
    "expect log ar: no camera input\nwait 9\nexpect scene Game2_RA_SemRA\nexpect active Livro\n";
const std::vector<std::string> kAr = {"--start-scene", "Game2_RA", "--camera", "Camera/Livro/Pagina2.mp4"};
// Recording is the other module's (OpenCV's videoio): without it the camera still shows.
const std::vector<std::string> kArTest = {"--start-scene", "ArTeste", "--camera", "Camera/Livro/Pagina2.mp4"};
const char* const kRecordingWithoutModule =
    "frames 10\nexpect tracked Pagina2\nexpect log the module of camera devices and recording cannot be loaded\n"
    "expect log without the engine's module\n";

const Case kCases[] = {
    {"built_opening", Module::Built, {},
     "expect scene Abertura\nwait 5.3\nexpect scene videoAbertura\nwait 3\nexpect scene videoAbertura\n"},
    {"built_ar", Module::Built, {"--start-scene", "ArTeste", "--camera", "Camera/Livro/Pagina2.mp4"},
     "frames 10\nexpect tracked Pagina2\nexpect active Conteudo\n"},
    {"missing_opening", Module::Missing, {}, kOpeningWithoutMovie},
    {"missing_ar", Module::Missing, kAr, kArWithoutTracker},
    {"damaged_opening", Module::Damaged, {}, kOpeningWithoutMovie},
    {"damaged_ar", Module::Damaged, kAr, kArWithoutTracker},
    {"cut_short_opening", Module::CutShort, {}, kOpeningWithoutMovie},
    {"foreign_ar", Module::Foreign, kAr, kArWithoutTracker},
    {"built_recording", Module::Built, kArTest, "frames 10\nexpect tracked Pagina2\nexpect log camera: recording to\n", true},
};

// Without the camera devices' module only, the vision module alone: tracking works, recording does not.
const Case kVisionOnly = {"vision_only_recording", Module::Built, kArTest, kRecordingWithoutModule, true};

class LateModule : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(LateModule, TheAppFindsItBesideItselfOrGoesOnWithout) {
#ifdef MEADOW_APP_LINKS_LATE_CODE
    GTEST_SKIP() << "this build's app links the module's code in (sanitizer build)";
#endif
    const Case& c = GetParam();
    const fs::path app = appFolder(c.name, c.module);
    testsupport::TempFolder data;
    const std::string trouble = c.module == Module::Built ? "" : kTrouble;
    data.write("s.txt", std::string(c.script) + trouble + "quit\n");
    std::vector<std::string> args = {"--script", data.file("s.txt"), "--data-dir", data.file("data")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    if (c.records) args.insert(args.end(), {"--record-camera", data.file("camera.mp4")});
    const auto run = testsupport::runAppAt(app.string(), args, {"MEADOW_PROBESITES=http://127.0.0.1:9/"});
    EXPECT_EQ(run.status, 0) << run.output;
    if (c.module != Module::Built && c.module != Module::Missing) {
        EXPECT_NE(run.output.find("meadow-vision-movies.so"), std::string::npos) << run.output;
    }
    if (c.records) {
        EXPECT_GT(fs::file_size(data.file("camera.mp4")), 0u) << run.output;
    }
    fs::remove_all(app.parent_path());
}

TEST(LateModules, RecordingNeedsTheCameraDevicesModuleAndTheRestGoesOnWithout) {
#ifdef MEADOW_APP_LINKS_LATE_CODE
    GTEST_SKIP() << "this build's app links the module's code in (sanitizer build)";
#endif
    const fs::path app = appFolder(kVisionOnly.name, Module::Built);
    fs::remove(app.parent_path() / engine::LateModule::kCameraDevicesFileName);
    testsupport::TempFolder data;
    data.write("s.txt", std::string(kVisionOnly.script) + "quit\n");
    std::vector<std::string> args = {"--script", data.file("s.txt"), "--data-dir", data.file("data"),
                                     "--record-camera", data.file("camera.mp4")};
    args.insert(args.end(), kVisionOnly.args.begin(), kVisionOnly.args.end());
    const auto run = testsupport::runAppAt(app.string(), args, {"MEADOW_PROBESITES=http://127.0.0.1:9/"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(fs::exists(data.file("camera.mp4"))) << run.output;
    fs::remove_all(app.parent_path());
}

// Without the web client's module a login ends as without a network: the connection message, and
// one log line of why; the app goes on.
TEST(LateModules, ALoginWithoutTheWebClientsModuleEndsAsWithoutANetwork) {
#ifdef MEADOW_APP_LINKS_LATE_CODE
    GTEST_SKIP() << "this build's app links the module's code in (sanitizer build)";
#endif
    const fs::path app = appFolder("no_web_client", Module::Built);
    fs::remove(app.parent_path() / engine::LateModule::kWebClientFileName);
    testsupport::TempFolder data;
    data.write("s.txt",
               "wait 0.5\nexpect active PainelLogin\ntype CampoUsuario ana\ntype CampoSenha banana\ntap BtnEntrar\nwait 1\n"
               "expect active CaixaMsg(Clone)\nexpect log the module of the web client (login, connectivity check) "
               "cannot be loaded\nexpect log every request fails as without a network\nexpect scene menuPrincipal\n"
               "expect inactive Menu\nquit\n");
    const auto run = testsupport::runAppAt(
        app.string(), {"--script", data.file("s.txt"), "--data-dir", data.file("data"), "--start-scene", "menuPrincipal"},
        {"MEADOW_SCHOOLHOST_BRELO=127.0.0.1", "MEADOW_SCHOOLPORT_BRELO=9", "MEADOW_SCHOOLHOST_QUOR=127.0.0.1",
         "MEADOW_SCHOOLPORT_QUOR=9", "MEADOW_PROBESITES=http://127.0.0.1:9/"});
    EXPECT_EQ(run.status, 0) << run.output;
    fs::remove_all(app.parent_path());
}

INSTANTIATE_TEST_SUITE_P(Cases, LateModule, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
