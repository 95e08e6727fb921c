/*
 * Runs FrontEnd on SDL's dummy video driver and checks its life cycle, its log line and when it
 * chooses to draw. Tests open a front end through open(), pass a World to runFrame(), then judge
 * the result by framesPresented(), upload counts and pixels from captureNow(). What is drawn comes
 * from the testDrawing() callback, which is shared by the whole program and captures test locals
 * by reference, so a test that sets it must empty it before those locals end. The driver variable
 * is set before the front end is created and, being declared earlier, is put back after it is
 * destroyed.
 */
#include <SDL.h>

#include <algorithm>
#include <future>
#include <thread>

#include "SdlTestSupport.h"
#include "engine/core/BackgroundWork.h"
#include "engine/core/Log.h"
#include "engine/media/Png.h"
#include "engine/media/AudioDevice.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/input/Input.h"
#include "engine/ui/TextRasterizer.h"
#include "tests/support/TempFolder.h"

namespace engine::sdltest {
namespace {

// Counts the log lines before creation, so only those added by FrontEnd::create() reach
// displayLines, and of these only the ones that start with "display:". A failed creation is
// recorded as a test failure and gives null, so callers assert the pointer before using it.
std::unique_ptr<FrontEnd> open(FrontEndOptions options, std::vector<std::string>* displayLines = nullptr) {
    Log::setSink(nullptr);
    const std::size_t before = Log::lines().size();
    auto created = FrontEnd::create(options);
    const auto lines = Log::lines();
    Log::restoreDefaultSink();
    EXPECT_TRUE(created) << created.error();
    std::unique_ptr<FrontEnd> frontEnd = created ? std::move(created).value() : nullptr;
    if (displayLines)
        for (std::size_t i = before; i < lines.size(); ++i)
            if (lines[i].rfind("display:", 0) == 0) displayLines->push_back(lines[i]);
    return frontEnd;
}

// The 64x32 size matters to the tests: a rectangle {0, 0, 64, 32} fills the screen, and the pixels
// they read must lie inside it.
FrontEndOptions offscreenOptions() {
    FrontEndOptions options;
    options.headless = true;
    options.width = 64;
    options.height = 32;
    options.audio = false;
    return options;
}

TEST(SdlFrontEnd, WithoutADisplayItGoesOffscreenAndSaysSoInOneLine) {
    ScopedEnv driver{"SDL_VIDEODRIVER", "dummy"};
    FrontEndOptions options = offscreenOptions();
    options.headless = false;  // not asked for: the dummy video driver means there is no display
    std::vector<std::string> lines;
    auto frontEnd = open(options, &lines);
    ASSERT_TRUE(frontEnd);
    EXPECT_TRUE(frontEnd->offscreen());
    EXPECT_TRUE(frontEnd->virtualClock());
    // Fatal on a mismatch, as the next checks index lines[0].
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("offscreen 64x32"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("SDL_VIDEODRIVER is dummy"), std::string::npos) << lines[0];
    EXPECT_EQ(frontEnd->screenSize(), Vec2(64, 32));
    EXPECT_EQ(Input::screenSize(), Vec2(64, 32));
}

TEST(SdlFrontEnd, InstallsTextWhileItLivesAndOpensSilentSoundHeadless) {
    ScopedEnv driver{"SDL_VIDEODRIVER", "dummy"};
    ScopedEnv audioDriver{"SDL_AUDIODRIVER", "dummy"};
    // The audio device is one shared instance, so it is shut down first: whatever an earlier test
    // left open must not satisfy the checks below.
    AudioDevice::shutdown();
    FrontEndOptions options = offscreenOptions();
    options.audio = true;
    {
        auto frontEnd = open(options);
        ASSERT_TRUE(frontEnd);
        ASSERT_NE(TextRasterizer::current(), nullptr);
        EXPECT_EQ(TextRasterizer::current(), frontEnd->text());
        EXPECT_GT(TextRasterizer::current()->measure({"Configurações", 24}).x, 0);
        EXPECT_TRUE(AudioDevice::instance().isOpen());
        EXPECT_TRUE(AudioDevice::instance().isSilent());
    }
    // The front end has just been destroyed with the inner scope. A rasterizer still registered
    // here would be a dangling pointer, since current() was the front end's own text().
    EXPECT_EQ(TextRasterizer::current(), nullptr);
    EXPECT_FALSE(AudioDevice::instance().isOpen());
}

TEST(SdlFrontEnd, TheWorldAndItsTexturesMayOutliveTheFrontEnd) {
    ScopedEnv driver{"SDL_VIDEODRIVER", "dummy"};
    auto texture = Texture::fromImage(Image(4, 4, kGreen), "kept");
    testDrawing() = [&](DrawList& list, Vec2) { addRect(list, {0, 0, 16, 16}, colors::white, texture); };
    World world;
    {
        auto frontEnd = open(offscreenOptions());
        ASSERT_TRUE(frontEnd);
        frontEnd->runFrame(world);
        EXPECT_EQ(frontEnd->renderer().textures().uploads(), 1);
    }
    // The world's render system is inert now; its frames still run.
    InputFeed::beginFrame();
    // No front end is alive to drive the world, so the test steps it by hand, after starting the
    // input frame itself.
    world.frame(1.0 / 60);
    // A later front end uploads the texture afresh (the old SDL texture went with its renderer).
    auto again = open(offscreenOptions());
    ASSERT_TRUE(again);
    again->runFrame(world);
    // The count belongs to the new renderer, so it is 1 again and not 2.
    EXPECT_EQ(again->renderer().textures().uploads(), 1);
    EXPECT_EQ(pixelFromBottom(*again->captureNow(), 8, 8), kGreen);
    // The front end goes before the world, which was declared earlier and lives to the end of the
    // test.
    again.reset();
    texture.reset();
    testDrawing() = nullptr;
}

TEST(SdlFrontEnd, ANewWorldWhereAnOldOneWasStillGetsDrawn) {
    ScopedEnv driver{"SDL_VIDEODRIVER", "dummy"};
    Color colour{0, 1, 0, 1};
    testDrawing() = [&](DrawList& list, Vec2) { addRect(list, {0, 0, 64, 32}, colour); };
    auto frontEnd = open(offscreenOptions());
    ASSERT_TRUE(frontEnd);
    // An optional keeps its World in its own storage, so emplace() after reset() builds the new
    // one where the old one stood. A front end that told worlds apart by address alone would take
    // them for the same.
    std::optional<World> world;
    world.emplace();
    frontEnd->runFrame(*world);
    world.reset();
    world.emplace();  // at the same address
    colour = {1, 0, 0, 1};
    // The second frame repeats the first, so the draw list is also checked after a frame with
    // nothing new to show.
    for (int i = 0; i < 2; ++i) frontEnd->runFrame(*world);
    const auto frame = frontEnd->captureNow();
    ASSERT_TRUE(frame);
    EXPECT_EQ(pixelFromBottom(*frame, 10, 10), kRed);
    EXPECT_FALSE(frontEnd->lastDrawList().commands().empty());
    testDrawing() = nullptr;
}

TEST(SdlFrontEnd, AFrameThatChangesNothingIsNeitherDrawnNorPresented) {
    ScopedEnv driver{"SDL_VIDEODRIVER", "dummy"};
    Color colour{0, 1, 0, 1};
    auto texture = Texture::fromImage(Image(4, 4, kGreen), "edited");
    testDrawing() = [&](DrawList& list, Vec2) {
        addRect(list, {0, 0, 64, 32}, colour);
        addRect(list, {0, 0, 8, 8}, colors::white, texture);
    };
    auto frontEnd = open(offscreenOptions());
    ASSERT_TRUE(frontEnd);
    World world;
    for (int i = 0; i < 3; ++i) frontEnd->runFrame(world);
    EXPECT_EQ(frontEnd->framesPresented(), 1u);
    // Taking this picture must not count as presenting: after one more change the total is
    // expected to be exactly 2.
    EXPECT_EQ(pixelFromBottom(*frontEnd->captureNow(), 20, 20), kGreen);  // the still frame is kept

    // Each of these changes the screen once: a colour, a texture's pixels, a capture asked for.
    colour = {1, 0, 0, 1};
    // The first of the two frames shows the change and the second must add nothing, so the count
    // goes from 1 to 2.
    for (int i = 0; i < 2; ++i) frontEnd->runFrame(world);
    EXPECT_EQ(frontEnd->framesPresented(), 2u);
    EXPECT_EQ(pixelFromBottom(*frontEnd->captureNow(), 20, 20), kRed);
    texture->editPixels().fill(kRed);
    // The draw commands are the same as before; only the texture's content differs, so comparing
    // commands alone would miss this change.
    texture->markDirty();
    for (int i = 0; i < 2; ++i) frontEnd->runFrame(world);
    EXPECT_EQ(frontEnd->framesPresented(), 3u);
    EXPECT_EQ(pixelFromBottom(*frontEnd->captureNow(), 2, 2), kRed);
    bool captured = false;
    testsupport::TempFolder folder;
    frontEnd->requestCapture(folder / "still.png", [&](const CaptureResult& r) { captured = r.ok; });
    // Nothing on the screen has changed, so the request alone brings the count from 3 to 4. The
    // callback must have run by the time runFrame() returns.
    frontEnd->runFrame(world);
    EXPECT_TRUE(captured);
    EXPECT_EQ(frontEnd->framesPresented(), 4u);
    testDrawing() = nullptr;
}

// Every worker held by a job that waits for `go`, so a picture's decoding stays queued.
std::shared_future<void> holdTheWorkers(std::promise<void>& go) {
    // A promise gives out its future only once, so each call needs a fresh promise. Each job holds
    // its own copy of the shared future. If a test leaves early, the destroyed promise makes the
    // future ready too, and the jobs stop waiting.
    std::shared_future<void> released = go.get_future().share();
    // Eight jobs hold at most eight workers; with a larger pool one would stay free to decode, and
    // the checks on queued pictures would no longer hold.
    for (int i = 0; i < 8; ++i) BackgroundWork::runFirst([released] { released.wait(); });
    return released;
}

TEST(SdlFrontEnd, AFrameWaitsForItsPicturesOnTheScreenNotOnTheMainThread) {
    ScopedEnv driver{"SDL_VIDEODRIVER", "dummy"};
    testsupport::TempFolder folder;
    // A large picture (a background): a small one decodes in a moment, and its frame just waits.
    ASSERT_TRUE(Png::writeFile(Image(600, 500, kRed), folder / "red.png"));
    ASSERT_TRUE(Png::writeFile(Image(4, 4, kRed), folder / "small.png"));
    FrontEndOptions options = offscreenOptions();
    options.width = Texture::kReferenceWidth;  // pictures decode whole
    options.height = Texture::kReferenceHeight;
    auto frontEnd = open(options);
    ASSERT_TRUE(frontEnd);
    World world;
    testDrawing() = [&](DrawList& list, Vec2) { addRect(list, {0, 0, 2208, 1242}, {0, 1, 0, 1}); };
    // Puts a green frame on the screen first, so there is a last frame to keep while the picture
    // decodes.
    frontEnd->runFrame(world);
    ASSERT_EQ(frontEnd->framesPresented(), 1u);

    auto picture = Texture::fromPngFileOnDemand(folder / "red.png");
    testDrawing() = [&](DrawList& list, Vec2) { addRect(list, {0, 0, 2208, 1242}, colors::white, picture); };
    std::promise<void> go;
    holdTheWorkers(go);
    for (int i = 0; i < 3; ++i) frontEnd->runFrame(world);
    EXPECT_EQ(frontEnd->framesPresented(), 1u) << "the last frame stays while the picture decodes";
    EXPECT_EQ(pixelFromBottom(*frontEnd->captureNow(), 20, 20), kGreen);
    // Neither the three frames nor captureNow() may have decoded the picture on this thread.
    EXPECT_FALSE(picture->holdsPixels());

    // Lets the queued decoding run; the loop then polls until it is over, so the next frame finds
    // the picture ready.
    go.set_value();
    while (picture->stillDecoding()) std::this_thread::yield();
    frontEnd->runFrame(world);
    EXPECT_EQ(frontEnd->framesPresented(), 2u);
    EXPECT_EQ(pixelFromBottom(*frontEnd->captureNow(), 20, 20), kRed);

    // A small picture is waited for.
    std::promise<void> held;
    holdTheWorkers(held);
    auto small = Texture::fromPngFileOnDemand(folder / "small.png");
    testDrawing() = [&](DrawList& list, Vec2) { addRect(list, {0, 0, 2208, 1242}, colors::white, small); };
    // The workers are released only further down, by this same thread, so a frame that waited for
    // one of them would never return.
    frontEnd->runFrame(world);
    EXPECT_EQ(frontEnd->framesPresented(), 3u);
    held.set_value();

    // A capture does not wait: it draws the picture, decoding it if need be.
    auto other = Texture::fromPngFileOnDemand(folder / "red.png");
    testDrawing() = [&](DrawList& list, Vec2) { addRect(list, {0, 0, 32, 32}, colors::white, other); };
    std::promise<void> again;
    holdTheWorkers(again);
    bool captured = false;
    frontEnd->requestCapture(folder / "now.png", [&](const CaptureResult& r) { captured = r.ok; });
    // The same large file kept the earlier frame standing, yet here a single frame must present
    // and capture it while the workers are still held.
    frontEnd->runFrame(world);
    EXPECT_TRUE(captured);
    EXPECT_EQ(frontEnd->framesPresented(), 4u);
    again.set_value();
    testDrawing() = nullptr;
}

} // namespace
} // namespace engine::sdltest
