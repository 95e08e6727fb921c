#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "TestClip.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/AudioDevice.h"
#include "engine/media/FrameComposer.h"
#include "engine/media/MoviePlayer.h"
#include "engine/input/Input.h"

using engine::MoviePlayer;
using videotest::kPalette;

namespace {

constexpr double kFrame = 1.0 / 60;

// What the `video` component does when its scene starts: a 1 s wait of game time, then the movie.
class MovieStarter : public engine::Component {
public:
    std::string movie;
    double resumedAt = -1;  // unscaled time the wait ended

    void start() override {
        startSequence(waitASecond());
        MoviePlayer::play(movie);
    }
    engine::Sequence waitASecond() {
        co_await engine::waitSeconds(1.0f);
        resumedAt = engine::Time::unscaledTime();
    }
};

// Sets a time scale in its update, as a game's pause menu might.
class ScaleSetter : public engine::Component {
public:
    float scale = -1;
    void update() override {
        if (scale >= 0) engine::Time::setTimeScale(scale);
        scale = -1;
    }
};

// A 16:9 movie of 0.8 s: 64x36 at 10 frames a second, with sound.
class MoviePlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::AudioDevice::init();
        scratch = new videotest::Scratch();
        content = new videotest::ContentFolder(scratch->path());
        videotest::writeClip(*scratch / "Movies" / movieName,
                             {.width = 64, .height = 36, .fps = 10, .colours = kPalette, .soundSeconds = 0.8});
    }
    static void TearDownTestSuite() {
        delete content;
        delete scratch;
        engine::AudioDevice::shutdown();
    }
    void SetUp() override {
        engine::Log::setSink(nullptr);
        MoviePlayer::finished().connect([this] {
            ++finishedCount;
            endedAt = engine::Time::unscaledTime();
        });
    }
    void TearDown() override { engine::Log::restoreDefaultSink(); }

    // The movie layer's commands in a frame composed for `screen`: every command drawn with the
    // movie's texture and the black one just before it.
    std::vector<engine::DrawCommand> movieLayer(engine::Vec2 screen) {
        engine::DrawList list;
        engine::FrameComposer::compose(world, list, screen);
        const auto texture = MoviePlayer::texture();
        std::vector<engine::DrawCommand> out;
        for (std::size_t i = 0; i < list.commands().size(); ++i) {
            if (!texture || list.commands()[i].texture != texture) continue;
            EXPECT_EQ(i + 1, list.commands().size()) << "the movie is drawn last, over everything";
            if (i > 0) out.push_back(list.commands()[i - 1]);
            out.push_back(list.commands()[i]);
        }
        return out;
    }

    static inline videotest::Scratch* scratch = nullptr;
    static inline videotest::ContentFolder* content = nullptr;
    static inline const std::string movieName = "opening.mp4";
    int finishedCount = 0;
    double endedAt = -1;
    engine::World world;
};

TEST_F(MoviePlayerTest, GameTimeStandsWhileTheMoviePlaysOnTopThenResumes) {
    auto& starter = world.createObject("Video").addComponent<MovieStarter>();
    starter.movie = movieName;
    world.frame(kFrame);  // start(): the wait begins, then the movie
    ASSERT_TRUE(MoviePlayer::isPlaying());
    const double startedAt = engine::Time::unscaledTime();
    const double gameTime = world.time().time;
    EXPECT_EQ(world.time().timeScale, 0.0f);

    const engine::AudioDevice& device = engine::AudioDevice::instance();
    const auto* movies = world.system<engine::MoviePlayerSystem>();
    ASSERT_TRUE(movies);
    EXPECT_TRUE(movies->playback().soundOn());
    EXPECT_TRUE(device.isPlaying(movies->playback().sound().voice()));

    // A 16:9 movie on a 4:3 screen: black under it, scaled to the full height, cut left and right.
    auto layer = movieLayer({800, 600});
    ASSERT_EQ(layer.size(), 2u);
    const engine::DrawCommand& black = layer[0];
    EXPECT_FALSE(black.texture);
    ASSERT_EQ(black.vertices.size(), 4u);
    EXPECT_EQ(black.vertices[0].color, engine::colors::black);
    const engine::Vec2 screenCorners[4] = {{0, 0}, {0, 600}, {800, 600}, {800, 0}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(black.vertices[i].position, screenCorners[i]) << i;

    const engine::DrawCommand& picture = layer[1];
    ASSERT_EQ(picture.vertices.size(), 4u);
    const float width = 600.0f * 64 / 36;  // 1066.7
    const float left = (800 - width) / 2;   // -133.3
    const engine::Vec2 movieCorners[4] = {{left, 0}, {left, 600}, {left + width, 600}, {left + width, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(picture.vertices[i].position.x, movieCorners[i].x, 1e-3) << i;
        EXPECT_NEAR(picture.vertices[i].position.y, movieCorners[i].y, 1e-3) << i;
    }
    EXPECT_LT(left, -133);
    ASSERT_TRUE(picture.clip);
    EXPECT_EQ(picture.clip->width, 800);
    EXPECT_EQ(picture.clip->height, 600);
    EXPECT_TRUE(videotest::near(picture.texture->image().pixel(1, 1), kPalette[0]));

    // The movie runs on the unscaled clock: 48 frames of 1/60 s; game time does not move at all.
    int frames = 0;
    while (MoviePlayer::isPlaying() && frames < 200) {
        world.frame(kFrame);
        ++frames;
        ASSERT_EQ(world.time().time, gameTime);
        ASSERT_LT(starter.resumedAt, 0);
        if (frames == 13) {
            EXPECT_TRUE(videotest::near(MoviePlayer::texture()->image().pixel(1, 1), kPalette[2]));
        }
    }
    EXPECT_EQ(frames, 48);
    EXPECT_EQ(finishedCount, 1);
    EXPECT_NEAR(endedAt - startedAt, 0.8, 1e-5);
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_FALSE(device.isPlaying(movies->playback().sound().voice()));
    EXPECT_FALSE(MoviePlayer::texture());
    EXPECT_TRUE(movieLayer({800, 600}).empty());

    // The wait that began before the movie ends one second of game time after it.
    while (starter.resumedAt < 0 && frames < 400) {
        world.frame(kFrame);
        ++frames;
    }
    EXPECT_NEAR(starter.resumedAt - endedAt, 1.0, 1e-4);
    EXPECT_EQ(finishedCount, 1);
}

TEST_F(MoviePlayerTest, TheGamesTimeScaleComesBackEvenIfChangedDuringTheMovie) {
    auto& setter = world.createObject("Pause").addComponent<ScaleSetter>();
    engine::Time::setTimeScale(0.5f);
    world.frame(kFrame);
    ASSERT_TRUE(MoviePlayer::play(movieName));
    world.frame(kFrame);
    setter.scale = 2;  // set in an update during the movie
    const double gameTime = world.time().time;
    for (int n = 0; n < 10; ++n) world.frame(kFrame);
    EXPECT_EQ(world.time().time, gameTime);
    EXPECT_TRUE(MoviePlayer::isPlaying());

    // A second movie replaces the first, which counts as finished.
    ASSERT_TRUE(MoviePlayer::play(movieName));
    EXPECT_EQ(finishedCount, 1);
    EXPECT_EQ(world.time().timeScale, 0.0f);
    for (int n = 0; n < 48; ++n) world.frame(kFrame);
    EXPECT_FALSE(MoviePlayer::isPlaying());
    EXPECT_EQ(finishedCount, 2);
    EXPECT_EQ(world.time().timeScale, 2.0f);
    world.frame(kFrame);
    EXPECT_NEAR(world.time().time - gameTime, 2 * kFrame, 1e-6);
}

TEST_F(MoviePlayerTest, AnUnplayableMovieEndsAtOnceAndHoldsNothing) {
    std::ofstream(*scratch / "Movies" / "junk.mp4", std::ios::binary) << std::string(2048, '\x11');
    const std::string fullPath = (*scratch / "Movies" / movieName).string();  // a good movie, but by its full path
    for (const std::string& path : {std::string("AnimacaoQUENAOEXISTE.mp4"), std::string("junk.mp4"), std::string("../x.mp4"), fullPath}) {
        engine::Log::clear();
        finishedCount = 0;
        const double gameTime = world.time().time;
        EXPECT_FALSE(MoviePlayer::play(path)) << path;
        EXPECT_FALSE(MoviePlayer::isPlaying());
        EXPECT_TRUE(engine::Log::contains("movie: full-screen movie '" + path + "' cannot play; it ends at once"))
            << path;
        EXPECT_EQ(finishedCount, 0);  // raised in the frame's update stage, after the caller listens
        world.frame(kFrame);
        EXPECT_EQ(finishedCount, 1) << path;
        EXPECT_EQ(world.time().timeScale, 1.0f);
        EXPECT_NEAR(world.time().time - gameTime, kFrame, 1e-6);
        EXPECT_TRUE(movieLayer({800, 600}).empty());
        world.frame(kFrame);
        EXPECT_EQ(finishedCount, 1);
    }
}

TEST_F(MoviePlayerTest, TouchesDoNotGetThroughWhileTheMoviePlays) {
    engine::InputFeed::reset();
    engine::InputFeed::pointerDown({10, 10});  // held before the movie
    engine::InputFeed::beginFrame();
    ASSERT_TRUE(MoviePlayer::play(movieName));
    engine::InputFeed::pointerUp({10, 10});
    engine::InputFeed::beginFrame();
    EXPECT_FALSE(engine::Input::pointerHeld());  // a lift still gets through
    engine::InputFeed::pointerDown({20, 20});
    engine::InputFeed::text("a");
    engine::InputFeed::beginFrame();
    EXPECT_FALSE(engine::Input::pointerPressedThisFrame());
    EXPECT_TRUE(engine::Input::textTyped().empty());
    for (int i = 0; i < 120 && MoviePlayer::isPlaying(); ++i) world.frame(kFrame);
    ASSERT_FALSE(MoviePlayer::isPlaying());
    engine::InputFeed::pointerDown({20, 20});
    engine::InputFeed::beginFrame();
    EXPECT_TRUE(engine::Input::pointerPressedThisFrame());
    engine::InputFeed::reset();
}

TEST(MovieFill, CoversTheScreenKeepingTheAspectRatio) {
    struct Case {
        engine::Vec2 movie, screen;
        engine::Rect expected;
    };
    const Case cases[] = {
        {{1920, 1080}, {800, 600}, {-133.333f, 0, 1066.667f, 600}},   // wider: cut left and right
        {{640, 480}, {1920, 1080}, {0, -180, 1920, 1440}},            // taller: cut top and bottom
        {{1280, 720}, {1920, 1080}, {0, 0, 1920, 1080}},              // same shape: exact
        {{1080, 1920}, {600, 800}, {0, -133.333f, 600, 1066.667f}},   // portrait both
        {{0, 0}, {800, 600}, {0, 0, 800, 600}},                       // no size: the screen
    };
    for (const Case& c : cases) {
        const engine::Rect r = MoviePlayer::fillRect(c.movie, c.screen);
        EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.movie.x << "x" << c.movie.y;
        EXPECT_NEAR(r.y, c.expected.y, 1e-3);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3);
    }
}

} // namespace
