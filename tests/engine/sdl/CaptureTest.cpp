/*
 * Draws small scenes through the SDL front end and reads the pixels back, to check orientation,
 * blending, clipping, texture uploads, the timing and failure of captures, and camera pictures. A
 * test assigns a function to testDrawing() that fills the draw list, and runFrame then draws it
 * and serves the captures asked for beforehand. Pixels come from the decoded PNG or straight from
 * captureNow(). Drawing counts y from the bottom while an image counts its rows from the top,
 * which pixelFromBottom bridges. The drawing functions hold locals by reference, so frames have to
 * run while those locals live.
 */
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "SdlTestSupport.h"
#include "engine/core/Log.h"
#include "engine/media/CameraTexture.h"
#include "engine/media/Png.h"
#include "engine/media/Texture.h"
#include "engine/sdl/SdlRenderer.h"

namespace engine::sdltest {
namespace {

// With one colour throughout, a sample gives the same answer anywhere in the quad, however the
// texture is stretched.
std::shared_ptr<Texture> solidTexture(int w, int h, Rgba8 colour) {
    return Texture::fromImage(Image(w, h, colour), "solid");
}

class SdlCapture : public FrontEndTest {
protected:
    // Runs one frame with a capture asked for; the decoded PNG, or nullopt.
    std::optional<Image> captureFrame(const std::filesystem::path& path) {
        std::optional<CaptureResult> result;
        // The callback writes to a local by reference, so it has to run within the runFrame below;
        // the check after it makes a late one show up as a failure.
        frontEnd->requestCapture(path, [&](const CaptureResult& r) { result = r; });
        frontEnd->runFrame(world);
        EXPECT_TRUE(result.has_value());
        // Callers must test the returned value before using it, since a capture that failed or was
        // not reported ends here.
        if (!result || !result->ok) return std::nullopt;
        PngDecodeResult decoded = Png::decodeFile(path);
        EXPECT_TRUE(decoded) << decoded.error;
        return decoded ? std::move(decoded.image) : std::nullopt;
    }

    ScratchFolder folder;
};

TEST_F(SdlCapture, WritesAPngOfWhatWasDrawnWithTheOriginAtTheBottomLeft) {
    auto green = solidTexture(8, 8, kGreen);
    testDrawing() = [&](DrawList& list, Vec2 screen) {
        EXPECT_EQ(screen, Vec2(kWidth, kHeight));
        list.setClearColor(kBackgroundColor);
        addRect(list, {10, 10, 40, 30}, {1, 0, 0, 1});       // low on the screen
        addRect(list, {100, 70, 40, 40}, colors::white, green); // high on the screen
    };
    const std::optional<Image> png = captureFrame(folder / "frame.png");
    ASSERT_TRUE(png);
    ASSERT_EQ(png->width(), kWidth);
    ASSERT_EQ(png->height(), kHeight);

    // Addressed from the bottom, as drawn.
    EXPECT_EQ(pixelFromBottom(*png, 10, 10), kRed);
    // The red quad starts at 10, 10 and measures 40 by 30, so its last column is 10 + 40 - 1 = 49
    // and its last row 10 + 30 - 1 = 39. Column 50 and row 40 are already background.
    EXPECT_EQ(pixelFromBottom(*png, 49, 39), kRed);
    EXPECT_EQ(pixelFromBottom(*png, 50, 39), kBackground);
    EXPECT_EQ(pixelFromBottom(*png, 49, 40), kBackground);
    EXPECT_EQ(pixelFromBottom(*png, 120, 90), kGreen);
    EXPECT_EQ(pixelFromBottom(*png, 5, 5), kBackground);
    // The PNG's rows run top first: the red quad is in its lower rows, the green in its upper.
    EXPECT_EQ(png->pixel(30, kHeight - 1 - 25), kRed);
    // Row 25 counted from the bottom is red, so a file written upside down would show red here.
    EXPECT_EQ(png->pixel(30, 25), kBackground);
    EXPECT_EQ(png->pixel(120, kHeight - 1 - 90), kGreen);
    EXPECT_EQ(png->pixel(120, 90), kBackground);
}

TEST_F(SdlCapture, TexturesKeepTheirOrientationAndBlendWithTheirColour) {
    // Top half red, bottom half blue, as a PNG stores it.
    Image picture(4, 4, kBlue);
    // Image rows count from the top, so y 0 and 1 are the upper half of the picture.
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y) picture.setPixel(x, y, kRed);
    auto texture = Texture::fromImage(picture, "halves");
    auto halfClear = solidTexture(2, 2, {255, 255, 255, 128});
    testDrawing() = [&](DrawList& list, Vec2) {
        list.setClearColor(colors::black);
        addRect(list, {0, 0, 40, 40}, colors::white, texture);
        addRect(list, {60, 0, 40, 40}, {0, 1, 0, 1}, halfClear);  // tinted green, half see-through
    };
    const std::optional<Image> png = captureFrame(folder / "halves.png");
    ASSERT_TRUE(png);
    // Four texture rows cover 40 pixels, 10 each, and the colours meet at height 20. Heights 35
    // and 5 stay well clear of that seam, where filtering could mix them.
    EXPECT_EQ(pixelFromBottom(*png, 20, 35), kRed);
    EXPECT_EQ(pixelFromBottom(*png, 20, 5), kBlue);
    const Rgba8 blended = pixelFromBottom(*png, 80, 20);
    EXPECT_EQ(blended.r, 0);
    // Full green at alpha 128 over black gives 255 * 128 / 255 = 128; the tolerance of 2 leaves
    // room for rounding.
    EXPECT_NEAR(blended.g, 128, 2);
    EXPECT_EQ(blended.b, 0);
}

TEST_F(SdlCapture, ClipRectanglesAreBottomLeftToo) {
    testDrawing() = [&](DrawList& list, Vec2) {
        list.setClearColor(kBackgroundColor);
        // The quad fills the screen, so the clip alone shapes the result: columns 20 to 59 and
        // rows 10 to 29.
        addRect(list, {0, 0, kWidth, kHeight}, {1, 0, 0, 1}, nullptr, Rect{20, 10, 40, 20});
        // A clip of zero width must not be taken for no clip at all, which would paint the whole
        // screen green over the red.
        addRect(list, {0, 0, kWidth, kHeight}, {0, 1, 0, 1}, nullptr, Rect{100, 100, 0, 50});  // empty: nothing
    };
    const std::optional<Image> png = captureFrame(folder / "clip.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(pixelFromBottom(*png, 20, 10), kRed);
    EXPECT_EQ(pixelFromBottom(*png, 59, 29), kRed);
    // The first four points lie one pixel beyond the left, right, lower and upper edges. The
    // fifth, at kHeight - 20, falls where the clip would land if its y were counted from the top.
    const std::vector<std::pair<int, int>> outside{{19, 15}, {60, 15}, {40, 9}, {40, 30}, {40, kHeight - 20}, {110, 110}};
    for (auto [x, y] : outside)
        EXPECT_EQ(pixelFromBottom(*png, x, y), kBackground) << x << "," << y;
}

TEST_F(SdlCapture, AnEditedTextureIsUploadedAgainAndAnUnchangedOneIsNot) {
    auto texture = solidTexture(4, 4, kGreen);
    testDrawing() = [&](DrawList& list, Vec2) { addRect(list, {0, 0, 20, 20}, colors::white, texture); };
    for (int i = 0; i < 3; ++i) frontEnd->runFrame(world);
    // Three frames drew the same texture and it went to the renderer once.
    EXPECT_EQ(frontEnd->renderer().textures().uploads(), 1);
    ASSERT_TRUE(frontEnd->captureNow());
    EXPECT_EQ(pixelFromBottom(*frontEnd->captureNow(), 10, 10), kGreen);

    texture->editPixels().fill(kBlue);
    // The pixels are changed first and the texture marked afterwards; the next frame then uploads
    // it once more, taking the count from 1 to 2.
    texture->markDirty();
    frontEnd->runFrame(world);
    EXPECT_EQ(frontEnd->renderer().textures().uploads(), 2);
    EXPECT_EQ(pixelFromBottom(*frontEnd->captureNow(), 10, 10), kBlue);

    // A new size makes a new SDL texture; drawing still covers the same quad.
    texture->editPixels() = Image(16, 2, kRed);
    texture->markDirty();
    frontEnd->runFrame(world);
    EXPECT_EQ(frontEnd->renderer().textures().uploads(), 3);
    EXPECT_EQ(pixelFromBottom(*frontEnd->captureNow(), 10, 10), kRed);
}

// A component that asks for a capture in update and notes when its end-of-frame wait resumes.
class Photographer : public Component {
public:
    // Neither this pointer nor frontEnd is owned. The test sets both before the first frame, and
    // what they point to must outlive the component.
    std::vector<std::string>* journal = nullptr;
    FrontEnd* frontEnd = nullptr;
    std::filesystem::path path;
    // The wait begins in start, so it is already pending when update asks for the capture in the
    // same frame.
    void start() override { startSequence(afterFrame()); }
    void update() override {
        // Update runs every frame, but one request is enough; a second would add lines to the
        // journal.
        if (asked) return;
        asked = true;
        // Holds this, so the component must still exist when the capture is reported.
        frontEnd->requestCapture(path, [this](const CaptureResult& r) {
            journal->push_back(r.ok && std::filesystem::exists(path) ? "written" : "failed");
        });
        journal->push_back("asked");
    }
    Sequence afterFrame() {
        co_await engine::endOfFrame();
        journal->push_back(std::filesystem::exists(path) ? "end of frame: file there" : "end of frame: no file");
        // Between the render phase and the present, the drawn frame can still be read.
        const auto frame = frontEnd->captureNow();
        // Pixel 5, 5 lies inside the red 10 by 10 quad that the test draws at the origin.
        journal->push_back(frame && pixelFromBottom(*frame, 5, 5) == kRed ? "frame readable" : "frame not readable");
    }
    bool asked = false;
};

TEST_F(SdlCapture, TheFileIsWrittenAtTheRenderPhaseBeforeEndOfFrameWaits) {
    std::vector<std::string> journal;
    testDrawing() = [&](DrawList& list, Vec2) { addRect(list, {0, 0, 10, 10}, {1, 0, 0, 1}); };
    // Declared after the journal and so destroyed before it, as the component in this world keeps
    // a pointer to the journal.
    World local;
    // Adding the component runs neither start nor update, which leaves time to fill in its fields
    // before the frame.
    auto& p = local.createObject("Photographer").addComponent<Photographer>();
    p.journal = &journal;
    p.frontEnd = frontEnd.get();
    p.path = folder / "sequence.png";
    frontEnd->runFrame(local);
    // One runFrame yields all four lines: the request in update, the write in the render phase,
    // then the two lines from the resumed wait.
    EXPECT_EQ(journal, (std::vector<std::string>{"asked", "written", "end of frame: file there", "frame readable"}));
}

TEST_F(SdlCapture, AFileThatCannotBeWrittenIsReportedAndLeavesNothing) {
    Log::setSink(nullptr);
    std::vector<CaptureResult> results;
    const auto missingFolder = folder / "no-such-folder" / "frame.png";
    frontEnd->requestCapture(missingFolder, [&](const CaptureResult& r) { results.push_back(r); });
    const auto existing = folder / "kept.png";
    {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the capture meets it.
        std::ofstream(existing) << "earlier";
    }
    frontEnd->requestCapture(existing, [&](const CaptureResult& r) { results.push_back(r); }, WriteMode::KeepExisting);
    frontEnd->requestCapture(folder / "fine.png", [&](const CaptureResult& r) { results.push_back(r); });
    frontEnd->runFrame(world);
    Log::restoreDefaultSink();

    // Three requests served in one frame report once each, in the order they were made, and the
    // first two failing doesn't hold up the third.
    ASSERT_EQ(results.size(), 3u);
    EXPECT_FALSE(results[0].ok);
    EXPECT_FALSE(results[0].error.empty());
    EXPECT_EQ(results[0].outcome, CaptureOutcome::Failed);
    EXPECT_FALSE(results[1].ok);
    EXPECT_EQ(results[1].outcome, CaptureOutcome::NameTaken);
    EXPECT_TRUE(results[2].ok);
    EXPECT_EQ(results[2].outcome, CaptureOutcome::Written);
    // The missing parent folder must not be created as a side effect of the attempt.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "no-such-folder"));
    std::ifstream kept(existing);
    std::string content;
    kept >> content;
    EXPECT_EQ(content, "earlier");
}

TEST_F(SdlCapture, ComponentsAskTheFrontEndAndNeverReplaceAFile) {
    testDrawing() = [&](DrawList& list, Vec2) { addRect(list, {0, 0, 10, 10}, {1, 0, 0, 1}); };
    std::vector<CaptureResult> results;
    ScreenCaptures::requestNew(folder / "photo.png", [&](const CaptureResult& r) { results.push_back(r); });
    frontEnd->runFrame(world);
    // Same name as the file just written, so this one has to be refused with NameTaken.
    ScreenCaptures::requestNew(folder / "photo.png", [&](const CaptureResult& r) { results.push_back(r); });
    Log::setSink(nullptr);
    frontEnd->runFrame(world);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].outcome, CaptureOutcome::Written);
    EXPECT_EQ(results[1].outcome, CaptureOutcome::NameTaken);
    // The written one hands over its pixels, as the file holds them; the refused one none.
    ASSERT_TRUE(results[0].picture);
    // PNG keeps pixels without loss, so the decoded file and the picture handed over must be equal
    // in every pixel.
    EXPECT_EQ(*results[0].picture, *Png::decodeFile(folder / "photo.png").image);
    EXPECT_FALSE(results[1].picture);
    // Without a front end there is no screen: the request fails at once and writes nothing.
    frontEnd.reset();
    Log::restoreDefaultSink();
    EXPECT_FALSE(ScreenCaptures::hasReceiver());
    std::optional<CaptureResult> none;
    Log::setSink(nullptr);
    // No frame runs after this, so the callback has to come from within the call itself.
    ScreenCaptures::requestNew(folder / "none.png", [&](const CaptureResult& r) { none = r; });
    Log::restoreDefaultSink();
    ASSERT_TRUE(none);
    EXPECT_EQ(none->outcome, CaptureOutcome::Failed);
    EXPECT_FALSE(std::filesystem::exists(folder / "none.png"));
}

// In a window a component's capture is encoded on a worker: the frame hands its pixels over, and
// the callback runs on a later frame, with the file whole and holding the frame asked for. A
// write under way when the front end closes is finished, not dropped.
TEST_F(SdlCapture, InAWindowAComponentsCaptureIsWrittenOnAWorkerWithItsOwnFrame) {
    // Without this the front end under test writes the file during the frame, as the other tests
    // here expect.
    frontEnd->capture().setWritesOnWorkers(true);
    Color colour{1, 0, 0, 1};
    // The colour is held by reference, so changing it below alters what the following frames draw
    // without a new function.
    testDrawing() = [&](DrawList& list, Vec2) { addRect(list, {0, 0, 10, 10}, colour); };
    std::vector<CaptureResult> results;
    for (const char* name : {"first.png", "second.png"}) {
        ScreenCaptures::requestNew(folder / name, [&](const CaptureResult& r) { results.push_back(r); });
        frontEnd->runFrame(world);
        colour = {0, 0, 1, 1};  // what later frames draw must not reach the file
    }
    // The second frame may already deliver the first result, but the second capture can't be
    // reported by its own frame. Two results here would mean that a frame had waited for its
    // write.
    EXPECT_LE(results.size(), 1u) << "the frame that served a capture waited for its encoder";
    // The limit turns a write that is never reported into a failed test rather than an endless
    // loop.
    for (int i = 0; i < 100000 && results.empty(); ++i) frontEnd->runFrame(world);
    ASSERT_FALSE(results.empty()) << "the first write never reported";
    EXPECT_EQ(results[0].path, folder / "first.png");
    // The second write may still be under way. Closing waits for it and runs its callback, which
    // is why two results are required straight afterwards.
    frontEnd.reset();
    ASSERT_EQ(results.size(), 2u);
    for (const CaptureResult& r : results) {
        EXPECT_EQ(r.outcome, CaptureOutcome::Written) << r.path;
        PngDecodeResult decoded = Png::decodeFile(r.path);
        ASSERT_TRUE(decoded) << decoded.error;
        EXPECT_EQ(*r.picture, *decoded.image);
    }
    // The first file stays red although the later frames drew blue, so the worker had its own copy
    // of the pixels.
    EXPECT_EQ(pixelFromBottom(*Png::decodeFile(folder / "first.png").image, 2, 2), kRed);
}

TEST_F(SdlCapture, RequestsNotServedWhenTheFrontEndClosesAreReportedFailed) {
    std::optional<CaptureResult> result;
    // No frame runs before the front end closes, so the callback is called while it is being
    // destroyed and its result must still be alive then.
    frontEnd->requestCapture(folder / "never.png", [&](const CaptureResult& r) { result = r; });
    Log::setSink(nullptr);
    frontEnd.reset();
    Log::restoreDefaultSink();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok);
    EXPECT_FALSE(std::filesystem::exists(folder / "never.png"));
}

TEST_F(SdlCapture, MalformedCommandsAreSkippedAndTheRestIsDrawnInFewCalls) {
    auto texture = solidTexture(2, 2, kGreen);
    testDrawing() = [&](DrawList& list, Vec2) {
        list.setClearColor(kBackgroundColor);
        DrawCommand outOfRange;
        outOfRange.vertices = {{{0, 0}}, {{0, 100}}, {{100, 100}}};
        // With three vertices the highest valid index is 2, so 5 is out of range.
        outOfRange.indices = {0, 1, 5};
        list.add(outOfRange);
        DrawCommand notFinite = outOfRange;
        // The indices are put right again, so the NaN position is the one reason left to skip this
        // command.
        notFinite.indices = {0, 1, 2};
        notFinite.vertices[1].position.y = std::numeric_limits<float>::quiet_NaN();
        list.add(notFinite);
        // Four quads with one texture and no clip in a row: one geometry call.
        for (int i = 0; i < 4; ++i) addRect(list, {float(i) * 20, 0, 10, 10}, colors::white, texture);
        // Has no texture, so it can't join the four quads before it and needs a geometry call of
        // its own.
        addRect(list, {0, 50, 10, 10}, {1, 0, 0, 1});
    };
    Log::setSink(nullptr);
    frontEnd->runFrame(world);
    frontEnd->runFrame(world);
    Log::restoreDefaultSink();
    EXPECT_TRUE(Log::contains("renderer: draw command skipped: index out of range"));
    const RenderStats& stats = frontEnd->renderer().lastStats();
    // Two frames ran, each skipping two commands, so a count of 2 rather than 4 shows that the
    // numbers cover the last frame alone.
    EXPECT_EQ(stats.skipped, 2);
    // Four textured quads and the red one; skipped commands aren't counted. They take two geometry
    // calls, one for the four and one for the red.
    EXPECT_EQ(stats.commands, 5);
    EXPECT_EQ(stats.geometryCalls, 2);
    const auto frame = frontEnd->captureNow();
    ASSERT_TRUE(frame);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pixelFromBottom(*frame, i * 20 + 5, 5), kGreen);
    EXPECT_EQ(pixelFromBottom(*frame, 5, 55), kRed);
    EXPECT_EQ(pixelFromBottom(*frame, 50, 50), kBackground);
}

TEST_F(SdlCapture, HeadlessFramesRunOnTheVirtualClock) {
    EXPECT_TRUE(frontEnd->offscreen());
    EXPECT_TRUE(frontEnd->virtualClock());
    frontEnd->run(world, 90);
    EXPECT_EQ(world.time().frameCount, 90u);
    // Each frame advances the clock by a sixtieth of a second however long it really took, so 90
    // frames make 1.5 s.
    EXPECT_NEAR(world.time().unscaledTime, 90.0 / 60.0, 1e-9);
}

// A camera frame goes into its texture in the renderer's own order, mirrored or not, and is drawn
// with its own colours where the view puts them (7 columns: the four-at-a-time copy and the rest).
TEST_F(SdlCapture, ACameraFrameIsDrawnInItsColoursAsItIsOrMirrored) {
    class OneFrame final : public CameraSource {
    public:
        bool latest(double, Image& into) override {
            // Gives its picture once and then reports nothing new, so each pass of the loop below
            // needs a fresh source.
            if (given_) return false;
            given_ = true;
            into = Image(7, 1, {10, 20, 30, 0});  // transparent pixels: a camera picture is opaque
            into.setPixel(0, 0, kRed);
            into.setPixel(1, 0, kGreen);
            into.setPixel(6, 0, kBlue);
            return true;
        }

    private:
        bool given_ = false;
    };
    for (const auto view : {CameraTexture::View::AsItIs, CameraTexture::View::Mirrored}) {
        CameraTexture camera({"test", "test", true}, std::make_unique<OneFrame>(), view);
        camera.play();
        ASSERT_TRUE(camera.update(0));
        // Refers to the camera of this pass, which is gone when the pass ends; the next pass puts
        // in a new function before it runs a frame.
        testDrawing() = [&](DrawList& list, Vec2) {
            list.setClearColor(kBackgroundColor);
            addRect(list, {0, 0, 7, 1}, colors::white, camera.texture());  // pixel for pixel
        };
        const std::optional<Image> png = captureFrame(folder / "camera.png");
        ASSERT_TRUE(png);
        const bool mirrored = view == CameraTexture::View::Mirrored;
        // Turns a column of the camera picture into the one on screen. Mirrored, column 0 appears
        // at 6 and column 1 at 5.
        auto column = [&](int x) { return pixelFromBottom(*png, mirrored ? 6 - x : x, 0); };
        EXPECT_EQ(column(0), kRed) << mirrored;
        EXPECT_EQ(column(1), kGreen) << mirrored;
        EXPECT_EQ(column(6), kBlue) << mirrored;
        // Column 3 is the middle and stays put when mirrored. Its source alpha is 0, so the
        // background would show through if the picture weren't made opaque.
        EXPECT_EQ(column(3), (Rgba8{10, 20, 30, 255})) << mirrored;
    }
}

} // namespace
} // namespace engine::sdltest
