// The live camera picture over each source: a still picture, a looping movie, a device that is
// not there, a camera that stops giving frames; and the camera feed it reads: a change of the
// camera choice while it plays, and one camera opened for two readers; on a real clock a movie
// decoded ahead on its own thread and a camera opened on a worker.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <thread>

#include "engine/core/Log.h"
#include "engine/media/CameraFrameCopy.h"
#include "engine/media/CameraTexture.h"
#include "engine/media/Png.h"
#include "engine/platform/CameraChoice.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::CameraFeed;
using engine::CameraTexture;
using Kind = engine::CameraChoice::Kind;
using engine::Image;
using engine::Log;

// Built from the source folder, so the tests find the files whatever the working directory is.
const std::string kPicture = std::string(MEADOW_SOURCE_DIR) + "/content/Camera/pupil.png";
const std::string kMovie = std::string(MEADOW_SOURCE_DIR) + "/content/Camera/pupil.mp4";

// Counts log lines containing the text; a line that holds it twice counts once.
std::size_t linesWith(const std::string& text) {
    const auto lines = Log::lines();
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(),
                                                  [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// Hands out the frames it is given, one per call, then nothing.
class ScriptedSource final : public engine::CameraSource {
public:
    explicit ScriptedSource(std::deque<Image> frames) : frames_(std::move(frames)) {}
    // Ignores the time it is given. False means no new frame, and `into` is then left as it was.
    bool latest(double, Image& into) override {
        if (frames_.empty()) return false;
        // The image is moved out, so the emptied front must be popped before the next call could
        // hand it out again.
        into = std::move(frames_.front());
        frames_.pop_front();
        return true;
    }

private:
    std::deque<Image> frames_;
};

class CameraTextureTest : public ::testing::Test {
protected:
    // Lines go to no sink while a test runs, but stay readable through Log::lines, which linesWith
    // depends on.
    void SetUp() override {
        Log::setSink({});
        Log::clear();
    }
    void TearDown() override {
        // The camera choice is shared by the process, so one test's choice must not reach the
        // next.
        engine::CameraChoice::set("");
        Log::restoreDefaultSink();
    }
    // Frames of 1/60 s from `from` for `seconds`; how many brought a new picture.
    static int run(CameraTexture& camera, double from, double seconds) {
        int fresh = 0;
        // Each time is computed from i, so rounding errors do not add up over a long run. Three
        // seconds make 180 updates.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) fresh += camera.update(from + i / 60.0) ? 1 : 0;
        return fresh;
    }
};

TEST_F(CameraTextureTest, APictureIsOneFrameAndNeverCountsAsStalled) {
    CameraTexture camera({"pupil.png", kPicture, true, Kind::Picture});
    EXPECT_EQ(camera.width(), 0);
    EXPECT_FALSE(camera.update(0)) << "not playing yet";
    camera.play();
    EXPECT_TRUE(camera.isPlaying());
    EXPECT_EQ(run(camera, 0, 5), 1);
    EXPECT_EQ(camera.width(), 640);
    EXPECT_EQ(camera.height(), 480);
    EXPECT_EQ(camera.texture()->width(), 640);
    EXPECT_EQ(linesWith("no picture from"), 0u);
    camera.stop();
    EXPECT_FALSE(camera.isPlaying());
    EXPECT_FALSE(camera.update(6));
}

TEST_F(CameraTextureTest, AMovieLoopsAtItsOwnRate) {
    CameraTexture camera({"pupil.mp4", kMovie, true, Kind::Movie});
    camera.play();
    const auto version = camera.texture()->version();
    // 24 frames at 12 fps: three seconds show a round and a half, one new picture each 1/12 s.
    const int fresh = run(camera, 10, 3);
    EXPECT_GE(fresh, 34);
    EXPECT_LE(fresh, 37);
    EXPECT_EQ(camera.width(), 640);
    EXPECT_GT(camera.texture()->version(), version);
    EXPECT_EQ(linesWith("no picture from"), 0u);
}

TEST_F(CameraTextureTest, MissingOrBrokenSourcesAreToldOnceAndShowNothing) {
    for (const std::string path : {"/dev/video-not-there", "/no/such/picture.png", "/no/such/movie.mp4"}) {
        Log::clear();
        CameraTexture camera({"x", path, true, engine::CameraChoice::parse(path).kind});
        camera.play();
        const std::size_t told = linesWith(path);
        EXPECT_GE(told, 2u) << path << ": the start and the failure";
        EXPECT_EQ(run(camera, 0, 3), 0) << path;
        EXPECT_EQ(linesWith(path), told) << path << ": told once, not every frame";
        EXPECT_EQ(camera.width(), 0) << path;
        EXPECT_TRUE(camera.texture()->image().empty()) << path;
    }
}

TEST_F(CameraTextureTest, ACameraThatStopsGivingFramesKeepsItsLastPictureAndSaysSoOnce) {
    std::deque<Image> frames;
    frames.emplace_back(4, 2, engine::Rgba8{10, 0, 0, 255});
    frames.emplace_back(4, 2, engine::Rgba8{20, 0, 0, 255});
    CameraTexture camera({"cam", "/dev/video0", true}, std::make_unique<ScriptedSource>(std::move(frames)));
    camera.play();
    EXPECT_EQ(run(camera, 0, 1.9), 2);
    EXPECT_EQ(linesWith("no picture from cam"), 0u);
    EXPECT_EQ(run(camera, 1.9, 4), 0);
    EXPECT_EQ(linesWith("no picture from cam"), 1u);
    // Kept in the renderer's own order: the red channel in bits 16-23 of the pixel's word.
    std::uint32_t word = 0;
    std::memcpy(&word, camera.texture()->image().bytes().data() + 4 * (4 + 3), 4);
    EXPECT_EQ((word >> 16) & 0xff, 20u);
    EXPECT_EQ(camera.frameCount(), 2u);
}

TEST_F(CameraTextureTest, FollowsTheCameraChoiceWhilePlaying) {
    engine::CameraChoice::set(kPicture);
    CameraTexture camera(engine::CameraDevices::available().front());
    camera.play();
    EXPECT_TRUE(camera.update(0));
    engine::CameraChoice::set(kMovie);
    EXPECT_TRUE(camera.update(0.1));
    EXPECT_EQ(camera.camera().path, kMovie);
    const int fresh = run(camera, 0.2, 1);
    EXPECT_GE(fresh, 11) << "the movie's own rate";
    EXPECT_LE(fresh, 13);
    // None: the camera stops giving pictures and the last one stays.
    engine::CameraChoice::set("none");
    EXPECT_EQ(run(camera, 2, 4), 0);
    EXPECT_EQ(camera.width(), 640);
    EXPECT_EQ(linesWith("no picture from"), 0u);
}

TEST_F(CameraTextureTest, TwoReadersShareOneCameraUntilTheLastLeaves) {
    engine::CameraChoice::set(kMovie);
    const auto opened = CameraFeed::openings();
    CameraTexture shown(engine::CameraDevices::available().front());
    shown.play();
    auto other = CameraFeed::join();
    EXPECT_EQ(CameraFeed::openings(), opened + 1) << "one camera for both";
    int both = 0;
    engine::Image frame;
    for (int i = 0; i < 60; ++i) {
        const double now = i / 60.0;
        const bool a = shown.update(now), b = other->latest(now, frame);
        EXPECT_EQ(a, b) << "frame " << i << ": each reader gets every frame";
        both += a && b;
    }
    EXPECT_GE(both, 11);
    Image shownFrame;
    engine::copyFrameForScreen(frame, shownFrame, false);
    EXPECT_EQ(shownFrame, shown.texture()->image());
    // A change of the choice is followed once for both.
    engine::CameraChoice::set(kPicture);
    EXPECT_TRUE(shown.update(2));
    EXPECT_TRUE(other->latest(2, frame));
    EXPECT_EQ(CameraFeed::openings(), opened + 2);
    EXPECT_EQ(other->camera().path, kPicture);
    // The camera goes with its last reader; the next one opens it again.
    shown.stop();
    EXPECT_TRUE(other->opened());
    other.reset();
    auto again = CameraFeed::join();
    EXPECT_EQ(CameraFeed::openings(), opened + 3);
}

// A camera never costs more than a screenful: a picture or a movie past 1920x1080 is scaled down
// while it is decoded, and a movie of 8192x8192 frames is refused with one clear line.
TEST_F(CameraTextureTest, CameraFramesAreBoundedToAScreenful) {
    testsupport::TempFolder folder;
    const auto bigPicture = (folder / "big.png").string();
    ASSERT_TRUE(engine::Png::writeFile(Image(2400, 2400, {90, 160, 30, 255}), bigPicture));
    const std::string fixtures = std::string(MEADOW_SOURCE_DIR) + "/tests/fixtures/camera/";
    const struct {
        std::string path;
        int width, height;  // 0: no picture
    } cases[] = {
        {bigPicture, 1080, 1080},
        {fixtures + "uhd-3840x2160.mp4", 1920, 1080},
        {fixtures + "huge-8192x8192.mp4", 0, 0},
    };
    for (const auto& c : cases) {
        Log::clear();
        CameraTexture camera({"x", c.path, true, engine::CameraChoice::parse(c.path).kind});
        camera.play();
        run(camera, 0, 0.5);
        EXPECT_EQ(camera.width(), c.width) << c.path;
        EXPECT_EQ(camera.height(), c.height) << c.path;
        EXPECT_EQ(linesWith(c.width ? "past 1920x1080" : "far past"), c.width ? 1u : 2u)
            << c.path << ": said once (a refused movie: by the decoder and the camera)";
    }
}

// What a thread does ahead arrives in real time: asked again until it has (no clock involved).
template <typename F>
bool within30s(F&& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::yield();
    }
    return true;
}

// Decoded ahead, a movie gives the frames it gives in step, each at its own time, round and round.
TEST_F(CameraTextureTest, AMovieDecodedAheadGivesTheFramesOfOneDecodedInStep) {
    auto inStep = engine::openMovieSource(kMovie);
    engine::setMovieCamerasDecodeAhead(true);
    auto ahead = engine::openMovieSource(kMovie);
    engine::setMovieCamerasDecodeAhead(false);
    ASSERT_TRUE(inStep && ahead);
    // 24 frames at 12 fps; the first call sets the start.
    const auto at = [](int i) { return 5 + i / 12.0 + (i > 0 ? 0.001 : 0); };
    std::vector<Image> round(24);
    for (int i = 0; i < 24; ++i) ASSERT_TRUE(inStep->latest(at(i), round[i])) << "frame " << i;
    Image b;
    for (int i = 0; i < 36; ++i) {
        ASSERT_TRUE(within30s([&] { return ahead->latest(at(i), b); })) << "frame " << i;
        ASSERT_EQ(b, round[i % 24]) << "frame " << i;
        EXPECT_FALSE(ahead->latest(at(i), b)) << "frame " << i << " is given once";
    }
}

// On a real clock the feed opens a camera on a worker: the reader sees it opening, then a turn
// and frames; a camera that cannot be opened ends its opening with none.
TEST_F(CameraTextureTest, OnARealClockTheFeedOpensACameraOnAWorker) {
    CameraFeed::setRealClock(true);
    struct Back {
        ~Back() { CameraFeed::setRealClock(false); }
    } back;
    for (const std::string& path : {kMovie, std::string("/no/such/movie.mp4")}) {
        engine::CameraChoice::set(path);
        const auto opened = CameraFeed::openings();
        // Read before joining: a fast worker may end the opening before the reader first looks.
        const auto turns = CameraFeed::turnsSoFar();
        auto reader = CameraFeed::join();
        ASSERT_TRUE(within30s([&] { return !reader->opening(); })) << path;
        const bool good = path == kMovie;
        EXPECT_EQ(reader->opened(), good) << path;
        EXPECT_EQ(reader->turns(), turns + 2) << path << ": the turn to the camera, and the end of its opening";
        EXPECT_EQ(CameraFeed::openings(), opened + (good ? 1 : 0)) << path;
        Image frame;
        if (good) {
            EXPECT_TRUE(within30s([&] { return reader->latest(1, frame); }));
            EXPECT_EQ(frame.width(), 640);
        } else {
            EXPECT_FALSE(reader->latest(1, frame));
        }
    }
}

} // namespace
