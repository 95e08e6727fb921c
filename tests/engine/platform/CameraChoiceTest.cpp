// The camera choice (none, a device, a picture, a movie, the default), the cameras it gives, and
// the local clock the driver can fix.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/media/CameraSource.h"
#include "engine/media/Image.h"
#include "engine/platform/CameraChoice.h"
#include "engine/platform/CameraDevices.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Settings.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::CameraChoice;
using engine::LocalClock;
using engine::LocalDateTime;
using Kind = engine::CameraChoice::Kind;

// The choice, the settings and MEADOW_CAMERA belong to the whole process, so the fixture puts all
// three back after each test. A test may end early on a failed ASSERT and the next one still
// starts clear of its changes.
class CameraChoiceTest : public ::testing::Test {
protected:
    void TearDown() override {
        CameraChoice::set("");
        engine::Settings::clear();
        // A variable that was not set at the start comes back as an empty string, not as unset.
        setenv("MEADOW_CAMERA", kCameraOfTheTests.c_str(), 1);
    }
    // Read when the fixture object is built, before the test body can change the variable. The
    // null check is needed because a std::string must not be built from a null pointer.
    const std::string kCameraOfTheTests = std::getenv("MEADOW_CAMERA") ? std::getenv("MEADOW_CAMERA") : "";
};

TEST_F(CameraChoiceTest, TellsTheKindOfSourceByItsText) {
    // Only the exact word "none" means no camera, so "noneish" falls through to a device. File
    // endings count in either case, as "/a/FACE.PNG" shows.
    const struct {
        const char* text;
        Kind kind;
    } cases[] = {
        {"", Kind::Default},          {"none", Kind::None},           {"/dev/video2", Kind::Device},
        {"face.png", Kind::Picture},  {"/a/FACE.PNG", Kind::Picture}, {"loop.mp4", Kind::Movie},
        {"loop.webm", Kind::Movie},   {"noneish", Kind::Device},
    };
    for (const auto& c : cases) {
        const auto source = CameraChoice::parse(c.text);
        EXPECT_EQ(source.kind, c.kind) << c.text;
        if (c.kind != Kind::Default && c.kind != Kind::None) {
            EXPECT_EQ(source.path, c.text);
        }
    }
}

TEST_F(CameraChoiceTest, TheSetChoiceWinsOverTheSettingAndEachChangeIsNoticed) {
    engine::Settings::set("camera", "none");
    EXPECT_TRUE(engine::CameraDevices::available().empty());
    // Versions are only compared for being different, so the test does not depend on how they are
    // counted.
    const auto before = CameraChoice::version();
    CameraChoice::set("/data/pupil.png");
    EXPECT_NE(CameraChoice::version(), before);
    const auto cameras = engine::CameraDevices::available();
    // An ASSERT, since the lines below index the first camera and must not run on an empty list.
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_EQ(cameras[0].name, "pupil.png");
    EXPECT_EQ(cameras[0].path, "/data/pupil.png");
    EXPECT_TRUE(cameras[0].facesUser);
    // A device that is not there is still the choice: opening it is what fails (and is logged).
    CameraChoice::set("/dev/video77");
    ASSERT_EQ(engine::CameraDevices::available().size(), 1u);
    EXPECT_EQ(engine::CameraDevices::available()[0].path, "/dev/video77");
}

// However a source comes in (the command line, the driver, the setting or its variable), a file
// is found from the working folder, else in the content folder, and opens.
TEST_F(CameraChoiceTest, EveryWayInFindsARelativeFileTheSameWay) {
    // Worked out before the working folder changes, and normalised because the paths are compared
    // as text.
    const std::string inContent = (engine::Resources::contentFolder() / "Camera/pupil.png").lexically_normal().string();
    testsupport::TempFolder folder;
    // One byte is enough: only the path and the kind are checked for this movie, which is not
    // opened.
    std::ofstream(folder / "here.mp4") << "x";
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    const struct {
        const char* text;
        Kind kind;
        std::string path;
    } cases[] = {
        {"Camera/pupil.png", Kind::Picture, inContent},
        {"here.mp4", Kind::Movie, (folder / "here.mp4").lexically_normal().string()},
        {"nowhere/x.png", Kind::Picture, "nowhere/x.png"},  // kept: opening it says what is wrong
        {"/abs/x.webm", Kind::Movie, "/abs/x.webm"},
        {"/dev/video3", Kind::Device, "/dev/video3"},
    };
    for (const auto& c : cases) {
        CameraChoice::set(c.text);
        EXPECT_EQ(CameraChoice::current(), (CameraChoice::Source{c.kind, c.path})) << "set " << c.text;
        // The set choice wins over the setting, so it has to be emptied first. With the variable
        // unset as well, only the setting can give the answer below.
        CameraChoice::set("");
        unsetenv("MEADOW_CAMERA");
        engine::Settings::set("camera", c.text);
        EXPECT_EQ(CameraChoice::current(), (CameraChoice::Source{c.kind, c.path})) << "setting " << c.text;
        // Now the setting is cleared too, which leaves the variable as the one way in.
        engine::Settings::clear();
        ASSERT_EQ(setenv("MEADOW_CAMERA", c.text, 1), 0);
        EXPECT_EQ(CameraChoice::current(), (CameraChoice::Source{c.kind, c.path})) << "variable " << c.text;
    }
    // The working folder belongs to the process, so it is put back before the temporary folder
    // goes out of scope.
    std::filesystem::current_path(here);
    setenv("MEADOW_CAMERA", "Camera/pupil.png", 1);
    const auto cameras = engine::CameraDevices::available();
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_EQ(cameras[0].kind, Kind::Picture);
    auto source = engine::openCameraSource(cameras[0]);
    ASSERT_TRUE(source) << "the variable's picture opens";
    engine::Image frame;
    EXPECT_TRUE(source->latest(0, frame));
    EXPECT_EQ(frame.width(), 640);
}

TEST_F(CameraChoiceTest, NodesThatAreNoVideoCaptureDevicesDoNotStream) {
    testsupport::TempFolder folder;
    // Plain files with the right names: list() goes by the name and counts both, while streaming()
    // must find that neither can capture.
    std::ofstream(folder / "video0") << "not a device";
    std::ofstream(folder / "video1") << "";
    EXPECT_EQ(engine::CameraDevices::list(folder.path()).size(), 2u);
    EXPECT_TRUE(engine::CameraDevices::streaming(folder.path()).empty());
    EXPECT_TRUE(engine::CameraDevices::streaming(folder / "absent").empty());
}

TEST(LocalClockTest, ParsesOnlyRealDatesAndTimes) {
    EXPECT_EQ(LocalClock::parse("2021-12-25 18:40:02"), (LocalDateTime{2021, 12, 25, 18, 40, 2}));
    EXPECT_EQ(LocalClock::parse("2024-02-29 00:00:00"), (LocalDateTime{2024, 2, 29, 0, 0, 0}));
    // Each text breaks one rule: 2023 has no 29 February, month 13, hour 24, no seconds, a
    // trailing letter, a "T" for the space, nothing at all, minute 60.
    for (const char* bad : {"2023-02-29 10:00:00", "2021-13-01 10:00:00", "2021-12-25 24:00:00", "2021-12-25 18:40",
                            "2021-12-25 18:40:02x", "2021-12-25T18:40:02", "", "2021-12-25 18:60:00"})
        EXPECT_FALSE(LocalClock::parse(bad)) << bad;
}

TEST(LocalClockTest, CountsSecondsOnAcrossDaysAndYears) {
    EXPECT_EQ(LocalClock::plusSeconds({2021, 12, 31, 23, 59, 59}, 1), (LocalDateTime{2022, 1, 1, 0, 0, 0}));
    // 23:00 plus 3600 seconds is midnight, and 2024 is a leap year, so the day is the 29th and not
    // 1 March.
    EXPECT_EQ(LocalClock::plusSeconds({2024, 2, 28, 23, 0, 0}, 3600), (LocalDateTime{2024, 2, 29, 0, 0, 0}));
    // A negative count goes back: one second before 1 March 2021 is the last second of 28
    // February, as 2021 is no leap year.
    EXPECT_EQ(LocalClock::plusSeconds({2021, 3, 1, 0, 0, 0}, -1), (LocalDateTime{2021, 2, 28, 23, 59, 59}));
}

TEST(LocalClockTest, AFixedTimeIsWhatNowSaysUntilReleased) {
    LocalClock::fix({2021, 3, 7, 9, 5, 30});
    EXPECT_EQ(LocalClock::now(), (LocalDateTime{2021, 3, 7, 9, 5, 30}));
    LocalClock::release();
    // The fixed year was 2021, so a later year shows that the real clock is read again. This needs
    // a host clock set past 2021.
    EXPECT_GT(LocalClock::now().year, 2021);
}

} // namespace
