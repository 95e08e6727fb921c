/*
 * Encodes small clips into a scratch folder, opens them with VideoDecoder and checks what comes
 * out: picture size, frame times and colours, resampled sound, and the errors for files it cannot
 * use. The decoder is a stream, so the order of calls matters: next, skip and takeDue use frames
 * up, while rewind starts again. Opening gives a result holding either a decoder or an error text,
 * so the tests assert success before taking the value. Further tests cover movie names, the bounds
 * on frame size and the app's own movies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "TestClip.h"
#include "engine/core/Log.h"
#include "engine/media/VideoDecoder.h"
#include "engine/media/VideoFiles.h"

using engine::PcmFormat;
using engine::VideoDecoder;
using videotest::kPalette;

namespace {

class VideoDecoderTest : public ::testing::Test {
protected:
    // Messages are still recorded with no sink set, which is what Log::contains reads in the tests
    // below; they are just not passed on while errors are being provoked on purpose.
    void SetUp() override { engine::Log::setSink(nullptr); }
    void TearDown() override { engine::Log::restoreDefaultSink(); }

    // A second clip in the same test needs a name of its own, or it would land on the path of the
    // first.
    std::filesystem::path clip(const videotest::ClipSpec& spec, const std::string& name = "clip.mp4") {
        const auto path = scratch / name;
        videotest::writeClip(path, spec);
        return path;
    }

    // GoogleTest builds a new fixture for each test, so each has its own folder. Decoders are
    // locals of the test body and are gone before the folder is removed.
    videotest::Scratch scratch;
};

TEST_F(VideoDecoderTest, FramesComeInOrderWithTheirTimesColoursAndSize) {
    const auto path = clip({.width = 64, .height = 36, .fps = 10, .colours = kPalette});
    auto opened = VideoDecoder::open(path);
    ASSERT_TRUE(opened) << opened.error();
    auto decoder = std::move(opened).value();
    EXPECT_EQ(decoder->width(), 64);
    EXPECT_EQ(decoder->height(), 36);
    EXPECT_NEAR(decoder->frameRate(), 10.0, 1e-9);
    // Eight frames at 10 a second: the last starts at 0.7 s and its own tenth counts, giving 0.8.
    EXPECT_NEAR(decoder->duration(), 0.8, 1e-6);
    EXPECT_FALSE(decoder->hasAudio());

    std::size_t count = 0;
    while (auto frame = decoder->next()) {
        // Must stop the test, not just report: one frame too many would index past the end of
        // kPalette below.
        ASSERT_LT(count, kPalette.size());
        EXPECT_NEAR(frame->time, 0.1 * double(count), 1e-6);
        ASSERT_EQ(frame->image.width(), 64);
        ASSERT_EQ(frame->image.height(), 36);
        // Solid frames: corners and centre all carry the frame's colour, opaque.
        for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {32, 18}, {0, 35}, {63, 35}})
            EXPECT_TRUE(videotest::near(frame->image.pixel(x, y), kPalette[count]))
                << "frame " << count << " at " << x << "," << y;
        ++count;
    }
    EXPECT_EQ(count, kPalette.size());
    EXPECT_TRUE(decoder->atEnd());
    EXPECT_FALSE(decoder->peek());

    // Rewinding gives the whole movie again from the first frame.
    ASSERT_TRUE(decoder->rewind());
    auto first = decoder->next();
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->time, 0.0, 1e-9);
    EXPECT_TRUE(videotest::near(first->image.pixel(10, 10), kPalette[0]));
    int rest = 0;
    while (decoder->skip()) ++rest;
    // One of the eight frames went to next() above, so skipping has to count seven before it
    // reports the end.
    EXPECT_EQ(rest, int(kPalette.size()) - 1);
}

TEST_F(VideoDecoderTest, TakeDueConvertsOnlyTheNewestFrameDue) {
    const auto path = clip({.fps = 10, .colours = kPalette});
    auto opened = VideoDecoder::open(path);
    ASSERT_TRUE(opened) << opened.error();
    auto decoder = std::move(opened).value();
    // Filled with a value of its own at the movie's size, so that a write by a call that should
    // show nothing is noticed.
    engine::Image into(64, 36, {1, 2, 3, 4});
    const engine::Image untouched = into;

    EXPECT_FALSE(decoder->takeDue(-0.5, &into));  // nothing due yet
    EXPECT_EQ(into, untouched);

    // The result is the time of the frame shown, 0.3, not the 0.35 asked for.
    const auto shown = decoder->takeDue(0.35, &into);  // frames 0..3 due: only 3 is shown
    ASSERT_TRUE(shown);
    EXPECT_NEAR(*shown, 0.3, 1e-6);
    EXPECT_TRUE(videotest::near(into.pixel(5, 5), kPalette[3]));
    // The frame at 0.4 was looked at but must stay queued for a later call. With no frame left, -1
    // fails the check instead of an empty optional being read.
    EXPECT_NEAR(decoder->peek().value_or(-1), 0.4, 1e-6);

    EXPECT_FALSE(decoder->takeDue(0.35, &into));  // already past
    // Without an image to write to, the call still moves past frames 4 to 7 and reports the time
    // of the last.
    const auto last = decoder->takeDue(100, nullptr);
    ASSERT_TRUE(last);
    EXPECT_NEAR(*last, 0.7, 1e-6);
    EXPECT_TRUE(decoder->atEnd());
}

TEST_F(VideoDecoderTest, SoundIsResampledToTheAskedFormatForTheClipsLength) {
    // Ten frames at 10 a second make the picture exactly as long as the one-second tone.
    const auto path = clip({.fps = 10, .colours = std::vector(10, kPalette[0]), .soundSeconds = 1.0,
                            .soundRate = 48000, .soundChannels = 1});
    // Differs from the clip in both rate and channel count, so the sound has to pass through a
    // real conversion.
    const PcmFormat format{44100, 2, PcmFormat::Sample::S16};
    auto opened = VideoDecoder::open(path, format);
    ASSERT_TRUE(opened) << opened.error();
    auto decoder = std::move(opened).value();
    ASSERT_TRUE(decoder->hasAudio());
    EXPECT_EQ(decoder->audioFormat(), format);
    // One sample frame is 2 channels of 2 bytes; a remainder would mean the buffer ends in the
    // middle of one.
    EXPECT_EQ(decoder->audio().size() % 4, 0u);
    // AAC priming and padding may leave a few ms either way.
    EXPECT_NEAR(decoder->audioSeconds(), 1.0, 0.03);
    // Held far tighter than the sound's length, so AAC padding must not show up in the movie's
    // duration.
    EXPECT_NEAR(decoder->duration(), 1.0, 1e-6);

    // The tone (a sine of 0.3 full scale) is there, and the mono source lands on both channels
    // at -3 dB, as the resampler spreads a centre channel: RMS 0.3 / sqrt(2) / sqrt(2).
    const auto* samples = reinterpret_cast<const std::int16_t*>(decoder->audio().data());
    const std::size_t frames = decoder->audio().size() / 4;
    double energy = 0;
    std::size_t counted = 0;
    bool channelsAgree = true;
    // Only the middle half is measured, about 22050 of 44100 sample frames, which keeps the
    // silence and ramps at either end out of the average.
    for (std::size_t i = frames / 4; i < frames * 3 / 4; ++i, ++counted) {
        // Summed as double: thousands of squares of up to 2^30 would overflow a 32-bit integer.
        // The left channel is enough, since the next line compares the right with it.
        energy += double(samples[2 * i]) * samples[2 * i];
        channelsAgree = channelsAgree && samples[2 * i] == samples[2 * i + 1];
    }
    // If no sound came out, counted is 0, the quotient is NaN and the check fails.
    EXPECT_NEAR(std::sqrt(energy / double(counted)) / 32768.0, 0.15, 0.015);
    EXPECT_TRUE(channelsAgree);

    // Another format: float mono at the source rate.
    auto openedFloats = VideoDecoder::open(path, {48000, 1, PcmFormat::Sample::F32});
    ASSERT_TRUE(openedFloats) << openedFloats.error();
    auto floats = std::move(openedFloats).value();
    // Again 4 bytes for each sample frame, this time one channel of a 4-byte float.
    EXPECT_EQ(floats->audio().size() % 4, 0u);
    EXPECT_NEAR(floats->audioSeconds(), 1.0, 0.03);
}

TEST_F(VideoDecoderTest, UnusableFilesGiveAClearErrorAndALogLine) {
    const auto good = clip({.colours = kPalette, .soundSeconds = 0.8});
    std::ifstream in(good, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The stream is a temporary, closed at the end of its statement, so the file is complete
    // before its path is returned.
    auto write = [&](const std::string& name, const std::string& content) {
        const auto path = scratch / name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    };

    struct Case {
        std::filesystem::path path;
        // Left empty where the wording is not pinned down; then the error just has to be
        // non-empty.
        std::string why;  // part of the error
    };
    const Case cases[] = {
        {scratch / "missing.mp4", "no such file"},
        {write("empty.mp4", ""), ""},
        {write("junk.mp4", std::string(4096, '\x5a')), ""},
        {write("truncated.mp4", bytes.substr(0, bytes.size() / 2)), ""},
        {scratch / "", "not a regular file"},  // a folder
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the line found below was logged by this open.
        engine::Log::clear();
        auto decoder = VideoDecoder::open(c.path);
        ASSERT_FALSE(decoder) << c.path;
        EXPECT_FALSE(decoder.error().empty()) << c.path;
        if (!c.why.empty()) {
            EXPECT_NE(decoder.error().find(c.why), std::string::npos) << decoder.error();
        }
        EXPECT_TRUE(engine::Log::contains("movie: cannot open '" + c.path.string() + "'")) << c.path;
    }

    // An unusable sound format is refused before the file is read.
    auto silent = VideoDecoder::open(good, {0, 2, PcmFormat::Sample::S16});
    // The path is that of the intact clip, so the rate of 0 is what has to be refused.
    ASSERT_FALSE(silent);
    EXPECT_NE(silent.error().find("sound format"), std::string::npos);
}

TEST_F(VideoDecoderTest, MoviePathsStayInsideTheMoviesFolder) {
    EXPECT_EQ(engine::resolveMoviePath("AnimacaoABERTURA.mp4"), engine::moviesFolder() / "AnimacaoABERTURA.mp4");
    EXPECT_EQ(engine::resolveMoviePath("Livro/Pagina2.mp4"), engine::moviesFolder() / "Livro/Pagina2.mp4");
    // Besides plain climbing, "a/../../b.mp4" enters a subfolder and then climbs two levels,
    // ending above Movies. An absolute name matters because std::filesystem's operator/ drops the
    // left side when the right one is absolute.
    for (const char* bad : {"", "../settings.json", "a/../../b.mp4", "a\\b.mp4", "/tmp/x.mp4", "//etc/x.mp4"}) {
        engine::Log::clear();
        EXPECT_FALSE(engine::resolveMoviePath(bad)) << bad;
        EXPECT_TRUE(engine::Log::contains("movie:")) << bad;
    }
}

} // namespace

namespace {

// The app's own movies, once the content tools have made them: they must open with sound.
TEST(ContentMovies, OpenWithPictureAndSound) {
    int found = 0;
    for (const char* name : {"AnimacaoABERTURA.mp4", "AnimacaoCARREGANDO_barra.mp4"}) {
        const auto path = engine::moviesFolder() / name;
        // A movie not made yet is passed over; if both are absent the test reports itself as
        // skipped rather than passed.
        if (!std::filesystem::exists(path)) continue;
        ++found;
        auto opened = VideoDecoder::open(path);
        ASSERT_TRUE(opened) << name << ": " << opened.error();
        auto decoder = std::move(opened).value();
        EXPECT_GT(decoder->duration(), 0.5) << name;
        EXPECT_TRUE(decoder->hasAudio()) << name;
        EXPECT_NEAR(decoder->audioSeconds(), decoder->duration(), 0.25) << name;
        auto first = decoder->next();
        ASSERT_TRUE(first) << name;
        EXPECT_EQ(first->image.width(), decoder->width());
    }
    if (found == 0) GTEST_SKIP() << "no movies in " << engine::moviesFolder();
}

} // namespace

namespace {

using engine::FrameBound;
using engine::FrameSize;

// Frames past their bound come scaled down (either orientation fits), and those far past it are
// refused before a decoder holds one: small files of 8192x8192 and 3840x2160 frames.
TEST(FrameBounds, MoviesPastTheirBoundAreScaledDownWhileDecodedOrRefused) {
    engine::Log::setSink(nullptr);
    // The long side is compared with the long side, so 1080x1920 fits the camera bound untouched.
    // 2000x1000 shrinks by 1920/2000 to 1920x960. In 800x600 the width decides for 3840x2160:
    // 800/3840 gives 800x450. 3840x2160 is exactly four times 1920x1080 in pixels, so one more row
    // tips it into refusal.
    const struct {
        FrameSize size;
        FrameBound bound;
        std::optional<FrameSize> fitted;
    } sizes[] = {
        {{640, 480}, FrameBound::camera(), FrameSize{640, 480}},
        {{1080, 1920}, FrameBound::camera(), FrameSize{1080, 1920}},
        {{2000, 1000}, FrameBound::camera(), FrameSize{1920, 960}},
        {{3840, 2160}, FrameBound::camera(), FrameSize{1920, 1080}},
        {{3840, 2161}, FrameBound::camera(), std::nullopt},  // more than four screenfuls and 4K
        {{3840, 2160}, FrameBound::screen(800, 600), FrameSize{800, 450}},
        {{3840, 2160}, FrameBound{}, FrameSize{3840, 2160}},
        {{8192, 8192}, FrameBound{}, std::nullopt},          // more than any picture may have
        {{0, 480}, FrameBound::camera(), std::nullopt},
    };
    for (const auto& c : sizes)
        EXPECT_EQ(c.bound.fit(c.size), c.fitted) << c.size.width << "x" << c.size.height << " in " << c.bound.text();

    const std::filesystem::path fixtures = std::filesystem::path(MEADOW_SOURCE_DIR) / "tests/fixtures/camera";
    const struct {
        const char* file;
        FrameBound bound;
        // Empty where opening must fail.
        std::optional<FrameSize> frames;
    } movies[] = {
        {"huge-8192x8192.mp4", FrameBound::camera(), std::nullopt},
        {"huge-8192x8192.mp4", FrameBound{}, std::nullopt},
        {"uhd-3840x2160.mp4", FrameBound::camera(), FrameSize{1920, 1080}},
        {"uhd-3840x2160.mp4", FrameBound::screen(1280, 720), FrameSize{1280, 720}},
    };
    for (const auto& m : movies) {
        engine::Log::clear();
        auto opened = VideoDecoder::open(fixtures / m.file, {}, m.bound);
        if (!m.frames) {
            ASSERT_FALSE(opened) << m.file;
            // Both refused entries use the same file, hence the fixed size in the text.
            EXPECT_NE(opened.error().find("8192x8192"), std::string::npos) << opened.error();
            continue;
        }
        ASSERT_TRUE(opened) << m.file << ": " << opened.error();
        auto decoder = std::move(opened).value();
        // The decoder reports the size it delivers, not the file's 3840x2160. The outer
        // parentheses keep the commas in the braces from splitting the macro's arguments.
        EXPECT_EQ((FrameSize{decoder->width(), decoder->height()}), *m.frames) << m.file;
        EXPECT_TRUE(engine::Log::contains("scaled down")) << m.file;
        auto frame = decoder->next();
        ASSERT_TRUE(frame) << m.file;
        EXPECT_EQ((FrameSize{frame->image.width(), frame->image.height()}), *m.frames) << m.file;
        EXPECT_TRUE(videotest::near(frame->image.pixel(10, 10), {0xcc, 0x33, 0x33, 255})) << m.file;
    }
    engine::Log::restoreDefaultSink();
}

} // namespace
