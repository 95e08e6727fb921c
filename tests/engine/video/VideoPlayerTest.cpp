/*
 * Plays one shared clip through VideoPlayer components in a World and checks picture, clock,
 * signals and sound. Time moves only when a test calls world.frame, so the movie frame due after
 * each step can be worked out exactly. The clip, the content folder and the audio device are set
 * up once for the suite, while each test has its own World and signal counters. A test sets up a
 * player, calls play, steps the world and reads the colour in the target texture to tell which
 * movie frame is shown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "TestClip.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/media/AudioDevice.h"
#include "engine/media/VideoPlayer.h"

using engine::VideoPlayer;
using videotest::kPalette;

namespace {

// Six steps make one movie frame at 10 a second, and 48 steps make the whole 0.8 s.
constexpr double kFrame = 1.0 / 60;

// 64x36, 10 frames a second, one palette colour per frame (0.8 s), with a 0.8 s tone.
class VideoPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Has to come before the device is opened, as SDL reads the variable when it starts audio.
        // The dummy driver needs no sound card.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::AudioDevice::init();
        scratch = new videotest::Scratch();
        content = new videotest::ContentFolder(scratch->path());
        videotest::writeClip(*scratch / "Movies" / clipName, {.fps = 10, .colours = kPalette, .soundSeconds = 0.8});
    }
    static void TearDownTestSuite() {
        // The content folder is put back before the scratch folder it points to is deleted.
        delete content;
        delete scratch;
        engine::AudioDevice::shutdown();
    }
    void SetUp() override { engine::Log::setSink(nullptr); }
    void TearDown() override { engine::Log::restoreDefaultSink(); }

    // Counts through the signals that code connects to; the object's name, "Screen", is the one
    // expected in the log messages.
    VideoPlayer& makePlayer() {
        auto& player = world.createObject("Screen").addComponent<VideoPlayer>();
        player.url = clipName;
        player.prepareCompleted.connect([this] { ++prepared; });
        player.loopPointReached.connect([this] { ++ends; });
        return player;
    }
    // Needs a target texture. Each frame is one solid colour, so a single pixel tells which one is
    // shown.
    static engine::Rgba8 shown(const VideoPlayer& p) { return p.targetTexture->image().pixel(7, 5); }
    // Index of the palette frame due `seconds` into the clip.
    static std::size_t due(double seconds) { return static_cast<std::size_t>(std::floor(seconds * 10 + 1e-6)); }

    static inline videotest::Scratch* scratch = nullptr;
    static inline videotest::ContentFolder* content = nullptr;
    static inline const std::string clipName = "steps.mp4";
    int prepared = 0;
    int ends = 0;
    // Declared last and so destroyed first: the listeners capture the fixture, and its counters
    // must outlive the players.
    engine::World world;
};

TEST_F(VideoPlayerTest, FramesFollowGameTimeAndTheEndIsSignalledOnce) {
    VideoPlayer& player = makePlayer();
    // The end is announced in two ways, by the signal makePlayer connects to and by this listener
    // list, which is also a field of the type for scene files. Both must fire.
    int editorEnds = 0;
    player.onLoopPointReached.addListener([&] { ++editorEnds; });
    player.play();
    // Nothing called prepare: play does it itself, and the first picture is there before the world
    // has taken a step.
    ASSERT_TRUE(player.isPrepared());
    EXPECT_TRUE(player.isPlaying());
    ASSERT_TRUE(player.targetTexture);
    EXPECT_EQ(player.targetTexture->width(), 64);
    EXPECT_EQ(player.targetTexture->height(), 36);
    EXPECT_NEAR(player.length(), 0.8, 1e-6);
    EXPECT_TRUE(videotest::near(shown(player), kPalette[0]));
    EXPECT_EQ(prepared, 0);  // announced at the player's next update

    std::uint64_t version = player.targetTexture->version();
    std::size_t lastIndex = 0;
    // Stops at step 47, 0.7833 s, the last one before the end.
    for (int n = 1; n < 48; ++n) {
        world.frame(kFrame);
        // At step 5 this is floor(0.83) = 0, at step 6 it is 1. The small addition in due() keeps
        // a product that rounds to just under 1 from counting as the frame before.
        const std::size_t index = due(n * kFrame);
        ASSERT_NEAR(player.time(), n * kFrame, 1e-5);
        ASSERT_TRUE(videotest::near(shown(player), kPalette[index])) << "frame " << n;
        // The texture changes in place exactly when a new movie frame is due.
        const std::uint64_t now = player.targetTexture->version();
        // Checked both ways: a due frame must be written, and the five steps between two frames
        // must leave the texture alone. Over the loop the version changes seven times.
        ASSERT_EQ(now != version, index != lastIndex) << "frame " << n;
        version = now;
        lastIndex = index;
        ASSERT_TRUE(player.isPlaying());
    }
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(ends, 0);

    world.frame(kFrame);  // 0.8 s: the end
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(editorEnds, 1);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_DOUBLE_EQ(player.time(), player.length());
    // Another half second, in which the finished player must neither signal again nor move off its
    // last picture.
    for (int n = 0; n < 30; ++n) world.frame(kFrame);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(prepared, 1);
    EXPECT_TRUE(videotest::near(shown(player), kPalette[7]));  // the last frame stays

    // Playing again starts over.
    player.play();
    // The first picture is back at once, without waiting for an update.
    EXPECT_TRUE(videotest::near(shown(player), kPalette[0]));
    // 13 steps are 0.2167 s, which puts frame 2 on the screen. The movie was already prepared, so
    // that is not announced again.
    for (int n = 0; n < 13; ++n) world.frame(kFrame);
    EXPECT_TRUE(videotest::near(shown(player), kPalette[2]));
    EXPECT_EQ(prepared, 1);
}

TEST_F(VideoPlayerTest, LoopingStartsOverAndSignalsEachPass) {
    VideoPlayer& player = makePlayer();
    player.isLooping = true;
    player.play();
    for (int n = 0; n < 47; ++n) world.frame(kFrame);
    EXPECT_TRUE(videotest::near(shown(player), kPalette[7]));
    EXPECT_EQ(ends, 0);
    // Step 48 reaches 0.8 s: the end is signalled and the clock wraps to 0 in the same update.
    world.frame(kFrame);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_NEAR(player.time(), 0.0, 1e-5);
    EXPECT_TRUE(videotest::near(shown(player), kPalette[0]));
    // A long frame carries over the loop point into the next pass.
    world.frame(0.25);
    // floor(0.25 * 10) = 2: one long step passes over frame 1 and shows the newest frame due.
    EXPECT_TRUE(videotest::near(shown(player), kPalette[2]));
    for (int n = 0; n < 33; ++n) world.frame(kFrame);  // 0.25 + 0.55 = 0.8
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(videotest::near(shown(player), kPalette[0]));
}

TEST_F(VideoPlayerTest, PauseStopAndStandingGameTimeHoldThePictureAndTheSound) {
    VideoPlayer& player = makePlayer();
    player.play();
    world.frame(kFrame);
    const engine::AudioDevice& device = engine::AudioDevice::instance();
    ASSERT_TRUE(device.isOpen());
    EXPECT_TRUE(player.playback().soundOn());
    EXPECT_TRUE(device.isPlaying(player.playback().sound().voice()));
    for (int n = 1; n < 13; ++n) world.frame(kFrame);  // 13 frames: 0.2166 s
    EXPECT_TRUE(videotest::near(shown(player), kPalette[2]));

    player.pause();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(player.isPaused());
    // The sound is off as soon as pause returns, with no update in between.
    EXPECT_FALSE(player.playback().soundOn());
    const double at = player.time();
    for (int n = 0; n < 30; ++n) world.frame(kFrame);
    EXPECT_DOUBLE_EQ(player.time(), at);
    EXPECT_TRUE(videotest::near(shown(player), kPalette[2]));

    // Resumes instead of starting over: 13 steps before the pause and 6 after it make 0.3167 s,
    // frame 3. From the start, 6 steps would only reach frame 1.
    player.play();
    world.frame(kFrame);
    EXPECT_TRUE(player.playback().soundOn());
    for (int n = 1; n < 6; ++n) world.frame(kFrame);
    EXPECT_TRUE(videotest::near(shown(player), kPalette[3]));

    // Game time standing still (a full-screen movie) holds picture and sound.
    engine::Time::setTimeScale(0);
    world.frame(kFrame);
    const double held = player.time();
    for (int n = 0; n < 30; ++n) world.frame(kFrame);
    EXPECT_DOUBLE_EQ(player.time(), held);
    // Unlike a pause, a time scale of 0 leaves the player in its playing state, so it goes on by
    // itself once time moves again.
    EXPECT_TRUE(player.isPlaying());
    EXPECT_FALSE(player.playback().soundOn());
    // The time scale is shared by the whole program; left at 0 it would freeze the tests that
    // follow.
    engine::Time::setTimeScale(1);
    world.frame(kFrame);
    EXPECT_TRUE(player.playback().soundOn());
    EXPECT_GT(player.time(), held);

    // Goes back to the first picture but keeps the movie prepared, unlike pause, which holds the
    // place.
    player.stop();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(player.isPaused());
    EXPECT_TRUE(player.isPrepared());
    EXPECT_EQ(player.time(), 0.0);
    EXPECT_TRUE(videotest::near(shown(player), kPalette[0]));
    EXPECT_FALSE(player.playback().soundOn());

    // Deactivating the object stops the playback.
    player.play();
    world.frame(kFrame);
    player.object().setActive(false);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(player.playback().soundOn());
    // Pausing, stopping and deactivating are not the end of the movie, so none of them may signal
    // it.
    EXPECT_EQ(ends, 0);
}

TEST_F(VideoPlayerTest, AnUnplayableFileLeavesThePlayerUnpreparedAndQuiet) {
    // A movie is only ever a name in the content's Movies: not even a good clip by its full path.
    const std::string fullPath = (*scratch / "Movies" / clipName).string();
    // Covers a missing file, a climb out of Movies, an empty name and an absolute path.
    for (const std::string& url : {std::string("NoSuchMovie.mp4"), std::string("../settings.json"), std::string(), fullPath}) {
        engine::Log::clear();
        VideoPlayer& player = makePlayer();
        player.url = url;
        player.play();
        EXPECT_FALSE(player.isPrepared()) << url;
        EXPECT_FALSE(player.isPlaying()) << url;
        EXPECT_FALSE(player.targetTexture) << url;
        EXPECT_EQ(player.length(), 0.0);
        EXPECT_TRUE(engine::Log::contains("video player on \"Screen\" is not prepared: cannot play '" + url + "'"))
            << url;
        // Gives a late signal the chance to appear: a failed play must not announce itself as
        // prepared or ended on a later update.
        for (int n = 0; n < 10; ++n) world.frame(kFrame);
        EXPECT_EQ(prepared, 0);
        EXPECT_EQ(ends, 0);
        world.destroy(player.object());
        world.frame(kFrame);
    }
}

TEST_F(VideoPlayerTest, PlayOnAwakeApiOnlyAndCopies) {
    // Play on awake; API only decodes for the clock and writes no texture.
    auto& object = world.createObject("Clock");
    // Inactive while the component is added and set up, so play on awake starts at setActive(true)
    // below, with the url and mode already in place.
    object.setActive(false);
    auto& player = object.addComponent<VideoPlayer>();
    player.url = clipName;
    player.playOnAwake = true;
    player.renderMode = engine::VideoRenderMode::APIOnly;
    player.loopPointReached.connect([this] { ++ends; });
    player.onPrepareCompleted.addListener([this] { ++prepared; });
    object.setActive(true);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_FALSE(player.targetTexture);
    // 49 steps are 0.8167 s, one past the end.
    for (int n = 0; n < 49; ++n) world.frame(kFrame);
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player.targetTexture);

    // A texture given beforehand is the one written into, at the movie's size.
    auto given = engine::Texture::fromImage(engine::Image(2, 2), "screen");
    player.targetTexture = given;
    player.renderMode = engine::VideoRenderMode::RenderTexture;
    player.isLooping = true;
    // Preparing again applies the new render mode. The 2x2 texture keeps its identity and takes
    // the movie's size, so whoever already holds it sees the picture.
    player.prepare();
    EXPECT_EQ(player.targetTexture, given);
    EXPECT_EQ(given->width(), 64);
    EXPECT_TRUE(videotest::near(given->image().pixel(0, 0), kPalette[0]));

    // A copy takes the settings, not the listeners, the playback or the texture.
    auto& copyObject = world.instantiate(object);
    auto* copy = copyObject.getComponent<VideoPlayer>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->url, player.url);
    EXPECT_TRUE(copy->isLooping);
    EXPECT_TRUE(copy->playOnAwake);
    EXPECT_EQ(copy->loopPointReached.size(), 0u);
    EXPECT_TRUE(copy->isPlaying());  // its own play on awake
    ASSERT_TRUE(copy->targetTexture);
    // With a shared texture, two players would write over each other's picture.
    EXPECT_NE(copy->targetTexture, player.targetTexture);
    const int endsBefore = ends;
    // Long enough for the looping copy to pass its end once, while the original, prepared but not
    // played, stays at rest.
    for (int n = 0; n < 49; ++n) world.frame(kFrame);
    EXPECT_EQ(ends, endsBefore);  // the copy's end reaches no listener of the original
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(copy->isPlaying());

    // Scene files know the type, its fields and its operations.
    const engine::TypeInfo* type = engine::TypeRegistry::instance().find("VideoPlayer");
    ASSERT_TRUE(type);
    for (const char* field : {"url", "playOnAwake", "isLooping", "renderMode", "audioOutput", "onPrepareCompleted",
                              "onLoopPointReached"})
        EXPECT_TRUE(type->hasField(field)) << field;
    // Operations are looked up with a capital first letter, unlike the C++ methods.
    for (const char* op : {"Prepare", "Play", "Pause", "Stop"}) EXPECT_TRUE(type->findOperation(op)) << op;
}

} // namespace
