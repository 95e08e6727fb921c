/*
 * Checks what is handed to the desktop's opener program, which requests are kept for the front
 * end, and how camera nodes are listed. The opening tests go through a spawner that only records
 * argument lists, so no browser or viewer starts; one test runs the real spawner with a harmless
 * command. Refusals and requests are also checked by their log lines, so the fixture empties the
 * log and removes its sink before each test and restores the sink afterwards.
 */
#include "engine/platform/AppControl.h"
#include "engine/platform/CameraDevices.h"
#include "engine/platform/Desktop.h"

#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

using engine::Log;
using testsupport::TempFolder;

namespace {

// Stands in for the process starter: it keeps each argument list whole and reports success.
// Comparing whole lists shows both that one program was asked for and that the address stayed a
// single argument.
class RecordingSpawner final : public engine::ProcessSpawner {
public:
    bool spawn(const std::vector<std::string>& argv) override {
        calls.push_back(argv);
        return true;
    }
    std::vector<std::vector<std::string>> calls;
};

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setSink(nullptr);
        Log::clear();
    }
    void TearDown() override { Log::restoreDefaultSink(); }

    std::shared_ptr<RecordingSpawner> spawner = std::make_shared<RecordingSpawner>();
    // Members are built in the order of declaration, so spawner must stay above desktop. Both
    // share ownership, which lets a test read the calls afterwards.
    engine::Desktop desktop{spawner};
    TempFolder temp;
};

using Argv = std::vector<std::string>;

TEST_F(DesktopTest, OpensOnlyWebAddressesEachAsOneArgument) {
    // The first address holds "&" and ";", which a shell would act on, and the last shows that the
    // scheme counts in either case.
    const std::string accepted[] = {"https://loja.example/app?id=1&x=a;b", "http://example.org", "HTTPS://EXAMPLE.ORG/"};
    for (const auto& url : accepted) {
        spawner->calls.clear();
        EXPECT_TRUE(desktop.openUrl(url)) << url;
        EXPECT_EQ(spawner->calls, (std::vector<Argv>{{"xdg-open", url}})) << url;
    }
    // Besides other schemes, these cover text that xdg-open could take for an option, blanks and
    // line breaks inside an address, and a scheme that merely begins with "https".
    const std::string refused[] = {"file:///etc/passwd", "javascript:alert(1)", "--help", "",
                                   "https://a b", "https://x\n--flag", "httpsx://x", "/tmp/page.html"};
    spawner->calls.clear();
    for (const auto& url : refused) {
        // Emptied for each address, so that an earlier refusal's line cannot satisfy the check.
        Log::clear();
        EXPECT_FALSE(desktop.openUrl(url)) << url;
        EXPECT_TRUE(Log::contains("refused to open")) << url;
    }
    EXPECT_TRUE(spawner->calls.empty());
}

TEST_F(DesktopTest, SharesAnExistingFileByItsAbsolutePath) {
    // Blanks, brackets and a semicolon in the name must reach the opener unchanged.
    const auto picture = temp / "Selfie_01-02-2024-101112 (1); rm -rf x.png";
    std::ofstream(picture) << "png";
    EXPECT_TRUE(desktop.shareFile(picture));
    EXPECT_EQ(spawner->calls, (std::vector<Argv>{{"xdg-open", picture.string()}}));

    spawner->calls.clear();
    EXPECT_FALSE(desktop.shareFile(temp / "missing.png"));
    EXPECT_FALSE(desktop.shareFile(temp.path())) << "a folder is not a file to share";
    EXPECT_TRUE(Log::contains("refused to share"));
    EXPECT_TRUE(spawner->calls.empty());
}

TEST_F(DesktopTest, TheRealSpawnerPassesArgumentsWithoutAShell) {
    engine::PosixProcessSpawner real;
    // A shell would split this at ";" and expand "$(x)". The file appears under exactly this name
    // only if touch received it as one argument.
    const auto made = temp / "made by; the spawner $(x)";
    ASSERT_TRUE(real.spawn({"touch", made.string()}));
    // The spawn does not wait for the program to end, so the file is polled for, up to ten
    // seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(made) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(std::filesystem::exists(made));

#ifdef MEADOW_APP_EMULATOR
    // Placed after the touch part, so that part still runs under the emulator.
    GTEST_SKIP() << "qemu-user runs posix_spawn as a plain fork, so a program that cannot start is seen "
                    "only by its exit status 127, never by the spawn";
#endif
    EXPECT_FALSE(real.spawn({"meadow-steps-no-such-program"}));
    EXPECT_TRUE(Log::contains("cannot start meadow-steps-no-such-program"));
}

TEST_F(DesktopTest, AppControlKeepsTheRequestsForTheFrontEnd) {
    using engine::AppControl;
    using engine::ScreenOrientation;
    // AppControl's state is static and may hold what another test left.
    AppControl::reset();
    EXPECT_FALSE(AppControl::quitRequested());
    AppControl::setKeepScreenOn(true);
    AppControl::setScreenOrientation(ScreenOrientation::LandscapeLeft);
    AppControl::requestQuit();
    EXPECT_TRUE(AppControl::quitRequested());
    EXPECT_TRUE(AppControl::keepScreenOn());
    EXPECT_EQ(AppControl::screenOrientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_TRUE(Log::contains("screen orientation landscape left"));
    EXPECT_TRUE(Log::contains("keep screen on yes"));
    AppControl::reset();
    EXPECT_FALSE(AppControl::quitRequested());
    EXPECT_EQ(AppControl::screenOrientation(), ScreenOrientation::Portrait);
}

TEST_F(DesktopTest, ListsVideoDevicesInNumberOrder) {
    // Text order would put "video10" before "video2"; the list has to go by the number. The other
    // names, and the folder "videos", must be left out.
    for (const char* name : {"video10", "video2", "video0", "audio1", "null"}) std::ofstream(temp / name) << "";
    std::filesystem::create_directories(temp / "videos");
    EXPECT_EQ(engine::CameraDevices::list(temp.path()),
              (Argv{(temp / "video0").string(), (temp / "video2").string(), (temp / "video10").string()}));
    EXPECT_TRUE(engine::CameraDevices::list(temp / "absent").empty());

    EXPECT_TRUE(engine::CameraDevices::requestPermission());
    EXPECT_TRUE(engine::CameraDevices::permissionGranted());
    EXPECT_TRUE(Log::contains("camera: permission requested"));
}

} // namespace
