/*
 * Checks the sound device, the clips played on it and the sound of movies against SDL's dummy
 * driver, with SDL_mixer itself asked for the real channel volumes. The device is one object
 * shared by the whole process, so the fixture closes it around each test and a test opens it the
 * way it needs. Clips are made from generated WAV or OGG bytes, playing one returns a Voice, and
 * later calls name the sound by that Voice. A clip belongs to the opening it was loaded for, so
 * the order of init, load and shutdown matters. The log is shared too, and tests clear it just
 * before the step whose messages they check.
 */
#include "engine/media/AudioClip.h"
#include "engine/media/AudioDevice.h"
#include "engine/media/VideoSound.h"

#include "MediaTestFiles.h"
#include "engine/core/BackgroundWork.h"
#include "engine/core/Log.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <tuple>

namespace engine {
namespace {

// Sets an environment variable for one scope (nullptr unsets it) and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string before the change, because setenv and unsetenv may invalidate the
        // storage getenv points to.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive this object; string literals do.
    const char* name_;
    // Empty means the variable was not set, which is not the same as set to "": the destructor
    // unsets it in the first case and restores the empty text in the second.
    std::optional<std::string> old_;
};

// Every test runs on SDL's silent dummy driver, never on real sound hardware.
class Audio : public ::testing::Test {
protected:
    void SetUp() override { AudioDevice::shutdown(); }
    void TearDown() override { AudioDevice::shutdown(); }

    // As a member it is built before SetUp and destroyed after TearDown, so the dummy driver is
    // still chosen during both shutdowns.
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
};

// The expected length is frames divided by frequency: 11025 / 22050 = 0.5 s, 2000 / 8000 = 0.25 s.
// Channels and bits change the size of the data but not its length.
struct WavCase {
    int frequency, channels, bits, frames;
    double seconds;
};
const WavCase kWavCases[] = {
    {22050, 1, 16, 11025, 0.5}, // resampled and made stereo by the device
    {44100, 2, 16, 4410, 0.1},  // already the device format
    {8000, 1, 8, 2000, 0.25},
    {48000, 2, 16, 24000, 0.5},
};

// Call it after AudioDevice::init: a clip made while the device is closed is not playable, even
// once a device is opened.
std::shared_ptr<AudioClip> longClip() {
    // Ten seconds: the dummy driver mixes in real time, so this plays on through any test.
    return AudioClip::fromBytes(test::makeWav(44100, 2, 16, 441000), "long");
}

TEST_F(Audio, OpensTheDummyDriverAndSaysSoInOneLine) {
    Log::clear();
    AudioDevice& device = AudioDevice::init();
    EXPECT_TRUE(device.isOpen());
    EXPECT_TRUE(device.isSilent());
    EXPECT_EQ(device.driver(), "dummy");
    EXPECT_EQ(device.format().frequency, 44100);
    EXPECT_EQ(device.format().channels, 2);
    EXPECT_EQ(device.format().bytesPerSample, 2);
    AudioDevice::init(); // already open: nothing more to say
    // ASSERT rather than EXPECT, since the next line reads element 0 and must not run on an empty
    // log.
    ASSERT_EQ(Log::count(), 1u);
    EXPECT_NE(Log::lines()[0].find("dummy"), std::string::npos) << Log::lines()[0];
}

TEST_F(Audio, FallsBackToTheDummyDriverInOneLine) {
    struct Case {
        const char* driver;
        const char* headless;
        const char* reason;
    };
    const Case cases[] = {
        {"nosuchdriver", nullptr, "audio driver 'nosuchdriver' failed"},
        {"nosuchdriver", "1", "audio driver 'nosuchdriver' failed"}, // an explicit driver is tried even headless
        {nullptr, "1", "headless run"},
    };
    for (const Case& c : cases) {
        // Hides the fixture's member of the same name. Both variables are put back at the end of
        // each turn, so one case does not leak into the next; a nullptr driver leaves the choice
        // to the headless setting.
        ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
        ScopedEnv headless("MEADOW_HEADLESS", c.headless);
        Log::clear();
        AudioDevice& device = AudioDevice::init();
        EXPECT_TRUE(device.isOpen()) << c.reason;
        EXPECT_EQ(device.driver(), "dummy") << c.reason;
        ASSERT_EQ(Log::count(), 1u) << c.reason;
        const std::string line = Log::lines()[0];
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_NE(line.find("dummy driver"), std::string::npos) << line;
        // Without this the next init would find the device open, log nothing and fail the count of
        // one line.
        AudioDevice::shutdown();
    }
}

TEST_F(Audio, WavClipsReportTheirLengthInTheDeviceFormat) {
    AudioDevice::init();
    test::ScratchFolder folder;
    for (const WavCase& c : kWavCases) {
        // The frequencies in the table differ, so each case gets a file of its own. The clip's
        // name is expected to be the file name without its extension.
        const std::string name = "tone" + std::to_string(c.frequency);
        test::writeFile(folder / (name + ".wav"), test::makeWav(c.frequency, c.channels, c.bits, c.frames));
        auto clip = AudioClip::fromFile(folder / (name + ".wav"));
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_TRUE(clip->playable());
        // Resampling may round the converted length by a few sample frames.
        EXPECT_NEAR(clip->lengthSeconds(), c.seconds, 1e-4) << name;
    }
}

TEST_F(Audio, WithNoDeviceAWavClipStillKnowsItsLengthButDoesNotPlay) {
    AudioDevice& device = AudioDevice::instance();
    ASSERT_FALSE(device.isOpen());
    for (const WavCase& c : kWavCases) {
        auto clip = AudioClip::fromBytes(test::makeWav(c.frequency, c.channels, c.bits, c.frames), "header");
        ASSERT_TRUE(clip);
        // Much stricter than the tolerance used with an open device: here the length must be
        // frames over frequency, as in 24000 / 48000 = 0.5.
        EXPECT_DOUBLE_EQ(clip->lengthSeconds(), c.seconds);
        EXPECT_FALSE(clip->playable());
        const Voice voice = device.play(*clip);
        EXPECT_FALSE(voice.valid());
        EXPECT_FALSE(device.isPlaying(voice));
        // Nothing is expected of these four calls except that they return: with no device open,
        // stopping or setting the volume of an invalid voice must be harmless.
        device.stop(voice);
        device.stopChannel(0);
        device.stopAll();
        device.setVolume(voice, 0.5f);
    }
}

TEST_F(Audio, OggClipsReportTheirLength) {
    const auto ogg = test::makeOgg(22050, 1, 11025);
    {
        Log::clear();
        auto clip = AudioClip::fromBytes(ogg, "closed");
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->lengthSeconds(), 0.0) << "no device: no way to tell, and it says so";
        EXPECT_TRUE(Log::contains("OGG clip 'closed'"));
    }
    AudioDevice::init();
    for (auto [frequency, channels, frames] : std::vector<std::tuple<int, int, int>>{{22050, 1, 11025}, {44100, 2, 30870}}) {
        auto clip = AudioClip::fromBytes(test::makeOgg(frequency, channels, frames), "ogg");
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->playable());
        // The lengths work out as 11025 / 22050 = 0.5 s and 30870 / 44100 = 0.7 s.
        EXPECT_NEAR(clip->lengthSeconds(), double(frames) / frequency, 1e-4) << frequency;
    }
}

// A scene's clips decode on a worker, a template's where they are first needed; both end as the
// clip read at once would, and a file that does not decode ends as a silent clip of length 0.
TEST_F(Audio, ClipsReadForAScenePlayAsClipsReadAtOnce) {
    test::ScratchFolder folder;
    test::writeFile(folder / "word.ogg", test::makeOgg(22050, 1, 11025));
    test::writeFile(folder / "tone.wav", test::makeWav(22050, 1, 16, 5512));
    // The first four bytes are the mark that starts an Ogg page and the rest is filler, so the
    // data looks like OGG but cannot be decoded.
    std::vector<std::uint8_t> noise(3000, 7);
    std::copy_n("OggS", 4, noise.begin());
    test::writeFile(folder / "noise.ogg", noise);
    AudioDevice& device = AudioDevice::init();
    for (bool deferred : {false, true}) {
        // Filled on the second turn only. An optional lets the object be ended by hand below, once
        // the three clips have been asked for and before they are examined; on the first turn that
        // reset does nothing.
        std::optional<BackgroundWork::Defer> later;
        if (deferred) later.emplace();
        auto word = AudioClip::fromFileInBackground(folder / "word.ogg");
        auto tone = AudioClip::fromFileInBackground(folder / "tone.wav");
        Log::clear();
        auto broken = AudioClip::fromFileInBackground(folder / "noise.ogg");
        later.reset();
        ASSERT_TRUE(word && tone && broken);
        EXPECT_NEAR(word->lengthSeconds(), AudioClip::fromFile(folder / "word.ogg")->lengthSeconds(), 1e-9);
        // 5512 / 22050 is 0.249977 s, about 2.3e-5 short of the quarter second and so within the
        // tolerance.
        EXPECT_NEAR(tone->lengthSeconds(), 0.25, 1e-4);
        EXPECT_TRUE(device.play(*tone).valid()) << deferred;
        EXPECT_EQ(broken->lengthSeconds(), 0.0);
        EXPECT_FALSE(broken->playable());
        // Keep this after the reads of the clip's state: the decode may run on a worker, and its
        // message need not be there until it has ended.
        EXPECT_TRUE(Log::contains("cannot load clip 'noise'"));
        // A missing file gives a null clip at once, while a file that exists but does not decode
        // gives a clip that turns out silent. Callers have to allow for both.
        EXPECT_FALSE(AudioClip::fromFileInBackground(folder / "missing.ogg"));
    }

    // Closed and opened again before it decoded: it belongs to no opening and does not play.
    auto stale = AudioClip::fromFileInBackground(folder / "tone.wav");
    AudioDevice::shutdown();
    AudioDevice::init();
    EXPECT_FALSE(stale->playable());
}

// Opened on a thread of its own (a window's start): clips read meanwhile decode for that opening
// on their workers, every call on the device waits for it, and it is said in one line as before.
TEST_F(Audio, AnOpeningInTheBackgroundLosesNoClip) {
    test::ScratchFolder folder;
    test::writeFile(folder / "word.ogg", test::makeOgg(22050, 1, 11025));
    test::writeFile(folder / "tone.wav", test::makeWav(22050, 1, 16, 5512));
    Log::clear();
    AudioDevice::initInBackground();
    AudioDevice::initInBackground();  // opening already
    auto word = AudioClip::fromFileInBackground(folder / "word.ogg");
    auto tone = AudioClip::fromFileInBackground(folder / "tone.wav");
    ASSERT_TRUE(word && tone);
    AudioDevice& device = AudioDevice::instance();
    EXPECT_TRUE(device.isOpen());
    // Holds because isOpen() above has already waited for the opening to finish; asked first, it
    // could still be true.
    EXPECT_FALSE(device.opening());
    EXPECT_TRUE(device.openedInBackground());
    EXPECT_EQ(device.driver(), "dummy");
    EXPECT_NEAR(tone->lengthSeconds(), 0.25, 1e-4);
    EXPECT_NEAR(word->lengthSeconds(), AudioClip::fromFile(folder / "word.ogg")->lengthSeconds(), 1e-9);
    EXPECT_TRUE(word->playable());
    EXPECT_TRUE(device.play(*tone).valid());
    // Counts from the clear at the top, so neither the second request to open nor the loading and
    // playing of clips may add a line.
    EXPECT_EQ(Log::count(), 1u);

    // Shut while still opening: the close waits for it, and a later opening starts afresh.
    AudioDevice::shutdown();
    AudioDevice::initInBackground();
    AudioDevice::shutdown();
    // The same reference is used after two shutdowns: the device object outlives its openings.
    EXPECT_FALSE(device.isOpen());
    EXPECT_FALSE(device.openedInBackground());
    EXPECT_FALSE(tone->playable());
}

TEST_F(Audio, UnreadableSoundDataGivesNoClipAndALogLine) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(5);
    std::vector<std::uint8_t> noise(4000);
    for (auto& b : noise) b = static_cast<std::uint8_t>(random());
    std::vector<std::uint8_t> cutHeader = test::makeWav(22050, 1, 16, 100);
    // Ends inside the format chunk of a standard 44-byte WAV header, before any samples.
    cutHeader.resize(30);
    std::vector<std::uint8_t> noChannels = test::makeWav(22050, 1, 16, 100);
    // The count is a 16-bit little-endian number; for one channel its high byte is already 0, so
    // clearing the low byte makes it zero.
    noChannels[22] = 0; // fmt: channel count
    std::vector<std::uint8_t> oggNoise = noise;
    std::copy_n("OggS", 4, oggNoise.begin());

    struct Case {
        const char* label;
        std::vector<std::uint8_t> bytes;
        bool withDevice;
    };
    const Case cases[] = {
        {"empty", {}, true},           {"empty", {}, false},
        {"noise", noise, true},        {"noise", noise, false},
        {"cut header", cutHeader, true}, {"cut header", cutHeader, false},
        {"no channels", noChannels, true}, {"no channels", noChannels, false},
        {"ogg noise", oggNoise, true}, // without a device OGG is not decoded, so noise goes unseen
    };
    for (const Case& c : cases) {
        // The cast gives both arms of ?: the type void. The device stays open or closed until a
        // later case asks for the other state.
        c.withDevice ? (void)AudioDevice::init() : AudioDevice::shutdown();
        // Most labels appear twice, so without this the second case could pass on the first one's
        // message.
        Log::clear();
        EXPECT_FALSE(AudioClip::fromBytes(c.bytes, c.label)) << c.label << (c.withDevice ? " (device)" : "");
        EXPECT_TRUE(Log::contains(concat("cannot load clip '", c.label, "'"))) << c.label;
    }
}

TEST_F(Audio, PlayAndStopOnTheDummyDevice) {
    AudioDevice& device = AudioDevice::init();
    auto clip = AudioClip::fromBytes(test::makeWav(22050, 1, 16, 11025), "short");
    ASSERT_TRUE(clip);
    PlayOptions looping;
    // -1 repeats without end, so the half-second clip cannot run out before the checks below.
    looping.loops = -1;
    looping.volume = 0.25f;
    const Voice voice = device.play(*clip, looping);
    ASSERT_TRUE(voice.valid());
    EXPECT_TRUE(device.isPlaying(voice));
    EXPECT_TRUE(device.isChannelPlaying(voice.channel));
    // A volume of -1 makes Mix_Volume report the current value without changing it. MIX_MAX_VOLUME
    // is 128, so 0.25 becomes 32.
    EXPECT_EQ(Mix_Volume(voice.channel, -1), MIX_MAX_VOLUME / 4);
    device.setVolume(voice, 2.0f);
    // 2.0 is held to the full volume of 128.
    EXPECT_EQ(Mix_Volume(voice.channel, -1), MIX_MAX_VOLUME);
    device.stop(voice);
    EXPECT_FALSE(device.isPlaying(voice));
    EXPECT_FALSE(device.isChannelPlaying(voice.channel));
}

TEST_F(Audio, OneShotsOverlayWithoutStoppingOthers) {
    AudioDevice& device = AudioDevice::init();
    auto clip = longClip();
    ASSERT_TRUE(clip);
    const Voice first = device.play(*clip);
    const Voice second = device.playOneShot(*clip, 0.5f);
    ASSERT_TRUE(first.valid() && second.valid());
    EXPECT_NE(first.channel, second.channel);
    EXPECT_TRUE(device.isPlaying(first));
    EXPECT_TRUE(device.isPlaying(second));
    device.stop(second);
    EXPECT_TRUE(device.isPlaying(first));
}

TEST_F(Audio, AVoiceGoesStaleWhenItsChannelIsReused) {
    AudioDevice& device = AudioDevice::init();
    auto clip = longClip();
    PlayOptions onThree;
    onThree.channel = 3;
    const Voice old = device.play(*clip, onThree);
    const Voice now = device.play(*clip, onThree);
    // Both voices name channel 3, yet only the newer one may count as playing, so a voice must be
    // told apart by more than its channel number.
    ASSERT_EQ(old.channel, 3);
    ASSERT_EQ(now.channel, 3);
    EXPECT_FALSE(device.isPlaying(old));
    device.stop(old);
    device.setVolume(old, 0.0f);
    EXPECT_TRUE(device.isPlaying(now));
    // Had the stale voice been matched by channel alone, the calls above would have silenced the
    // new sound.
    EXPECT_EQ(Mix_Volume(3, -1), MIX_MAX_VOLUME);
}

TEST_F(Audio, ChannelsGrowUpToTheLimit) {
    AudioDevice::Options options;
    options.mixChannels = 4;
    AudioDevice& device = AudioDevice::init(options);
    ASSERT_EQ(device.channelCount(), 4);
    auto clip = longClip();
    std::vector<Voice> voices;
    // The clip lasts ten seconds, so no channel falls free during the loop and each one-shot needs
    // another, growing the mixer from 4 to the limit.
    for (int i = 0; i < AudioDevice::kMaxMixChannels; ++i) voices.push_back(device.playOneShot(*clip));
    for (const Voice& v : voices) EXPECT_TRUE(device.isPlaying(v));
    EXPECT_EQ(device.channelCount(), AudioDevice::kMaxMixChannels);

    Log::clear();
    EXPECT_FALSE(device.playOneShot(*clip).valid());
    EXPECT_TRUE(Log::contains("channels are busy"));
    device.stopAll();
    for (const Voice& v : voices) EXPECT_FALSE(device.isPlaying(v));
    EXPECT_TRUE(device.playOneShot(*clip).valid());
}

TEST_F(Audio, ASoundPlaysOnAfterItsClipIsGone) {
    AudioDevice& device = AudioDevice::init();
    auto clip = longClip();
    const Voice voice = device.play(*clip);
    clip.reset(); // the channel keeps the samples until it is done with them
    EXPECT_TRUE(device.isPlaying(voice));
    device.stopAll();
    EXPECT_FALSE(device.isPlaying(voice));
}

TEST_F(Audio, ClipsOfAnEarlierOpeningDoNotPlay) {
    AudioDevice::init();
    auto clip = longClip();
    ASSERT_TRUE(clip->playable());
    AudioDevice::shutdown();
    AudioDevice& device = AudioDevice::init();
    EXPECT_FALSE(clip->playable());
    Log::clear();
    EXPECT_FALSE(device.play(*clip).valid());
    EXPECT_TRUE(Log::contains("clip 'long' was not loaded for the open device"));
}

TEST_F(Audio, MovieSoundIsDecodedInTheFormatTheDeviceMixesIn) {
    EXPECT_EQ(VideoSound::deviceFormat(), PcmFormat{}) << "closed: the default the device would ask for";
    for (auto [frequency, channels] : std::vector<std::pair<int, int>>{{44100, 2}, {22050, 1}, {48000, 2}}) {
        AudioDevice::Options options;
        options.frequency = frequency;
        options.channels = channels;
        const AudioDevice& device = AudioDevice::init(options);
        Log::clear();
        const PcmFormat format = VideoSound::deviceFormat();
        // Compared with what the device reports, not with what was asked for, since an opening may
        // settle on another format.
        EXPECT_EQ(format.frequency, device.format().frequency) << frequency;
        EXPECT_EQ(format.channels, device.format().channels) << frequency;
        EXPECT_EQ(format.sample, PcmFormat::Sample::S16) << frequency;
        EXPECT_EQ(format.bytesPerSample(), device.format().bytesPerSample) << frequency;
        EXPECT_EQ(Log::count(), 0u) << frequency;
        // An init on an open device changes nothing, so it must be closed for the next options to
        // take effect.
        AudioDevice::shutdown();
    }
}

TEST_F(Audio, MovieSoundPlaysFromAnyPointUpToItsEnd) {
    AudioDevice& device = AudioDevice::init();
    const PcmFormat format = VideoSound::deviceFormat();
    // One second of silence: at 44100 Hz, 2 channels and 2 bytes a sample that is 176400 bytes.
    const auto second = std::make_shared<const std::vector<std::uint8_t>>(
        static_cast<std::size_t>(format.bytesPerSecond()), std::uint8_t{0});
    VideoSound sound(second, format, "opening.mp4");
    EXPECT_DOUBLE_EQ(sound.lengthSeconds(), 1.0);
    // A start before 0 must still play, and 0.999 leaves only about 44 sample frames.
    for (double from : {-1.0, 0.0, 0.5, 0.999}) {
        sound.playFrom(from, 0.5f);
        EXPECT_TRUE(sound.started()) << from;
        EXPECT_TRUE(device.isPlaying(sound.voice())) << from;
    }
    const Voice last = sound.voice();
    sound.playFrom(1.0);
    // started() tells that playFrom was called, not that anything is heard: here it is true
    // although the voice is invalid.
    EXPECT_TRUE(sound.started());
    EXPECT_FALSE(sound.voice().valid()) << "nothing past the end";
    EXPECT_FALSE(device.isPlaying(last)) << "a new start stops the old one";

    // The device opened again in another format: the PCM no longer fits it.
    AudioDevice::shutdown();
    AudioDevice::Options mono;
    mono.channels = 1;
    AudioDevice::init(mono);
    Log::clear();
    sound.playFrom(0.0);
    EXPECT_FALSE(sound.voice().valid());
    EXPECT_TRUE(Log::contains("changed format since 'opening.mp4'"));
}

} // namespace
} // namespace engine
