#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "engine/core/BackgroundWork.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "tests/engine/media/MediaTestFiles.h"

using engine::AudioClip;
using engine::AudioSource;

TEST(AudioSource, PlayingIsJudgedOnTheClockForTheClipsLength) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::AudioDevice::init();
    const auto bytes = engine::test::makeWav(22050, 1, 16, 11025);  // 0.5 s
    auto clip = AudioClip::fromBytes(bytes, "tone");
    ASSERT_TRUE(clip);

    engine::World world;
    auto& source = world.createObject("Speaker").addComponent<AudioSource>();
    source.clip = clip;
    source.play();
    EXPECT_TRUE(source.isPlaying());
    for (int i = 0; i < 29; ++i) world.frame(1.0 / 60);
    EXPECT_TRUE(source.isPlaying());
    world.frame(1.0 / 60);
    world.frame(1.0 / 60);
    EXPECT_FALSE(source.isPlaying());

    // A one-shot overlays, and counts as playing until its own end.
    source.playOneShot(*clip);
    world.frame(0.25);
    EXPECT_TRUE(source.isPlaying());
    source.stop();
    EXPECT_TRUE(source.isPlaying());
    world.frame(0.3);
    EXPECT_FALSE(source.isPlaying());

    source.loop = true;
    source.play();
    world.frame(0.3);
    world.frame(0.3);
    EXPECT_TRUE(source.isPlaying());
    source.object().setActive(false);
    EXPECT_FALSE(source.isPlaying());
    engine::AudioDevice::shutdown();
}

// playOnAwake plays each time the source comes on, whichever way: the object shown, or the
// component enabled (an AR round's sound); a source that is off plays nothing.
TEST(AudioSource, PlayOnAwakePlaysEachTimeTheSourceIsEnabled) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::AudioDevice::init();
    auto clip = AudioClip::fromBytes(engine::test::makeWav(22050, 1, 16, 11025), "tone");
    ASSERT_TRUE(clip);
    engine::World world;
    auto& speaker = world.createObject("Speaker");
    speaker.setActive(false);
    auto& source = speaker.addComponent<AudioSource>();
    source.clip = clip;
    source.playOnAwake = true;
    source.setEnabled(false);
    speaker.setActive(true);
    EXPECT_FALSE(source.isPlaying());

    source.setEnabled(true);
    EXPECT_TRUE(source.isPlaying());
    world.frame(0.6);
    EXPECT_FALSE(source.isPlaying());
    source.setEnabled(false);
    source.setEnabled(true);
    EXPECT_TRUE(source.isPlaying());
    source.setEnabled(false);
    EXPECT_FALSE(source.isPlaying());

    speaker.setActive(false);
    source.setEnabled(true);
    speaker.setActive(true);
    EXPECT_TRUE(source.isPlaying());
    engine::AudioDevice::shutdown();
}

// A clip still decoding when it is played sounds from the end of that frame, so the frame does
// not wait for the decoding; it counts as playing from the play, and a stop before then leaves
// it silent.
TEST(AudioSource, AClipStillDecodingSoundsFromTheEndOfTheFrame) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto& device = engine::AudioDevice::init();
    engine::test::ScratchFolder folder;
    engine::test::writeFile(folder / "tone.wav", engine::test::makeWav(22050, 1, 16, 11025));
    engine::World world;
    auto& source = world.createObject("Speaker").addComponent<AudioSource>();
    for (bool stoppedFirst : {false, true}) {
        source.clip = AudioClip::fromFileInBackground(folder / "tone.wav");
        ASSERT_TRUE(source.clip && source.clip->decoding());
        source.play();
        EXPECT_TRUE(source.isPlaying());
        EXPECT_FALSE(device.isChannelPlaying(0));
        if (stoppedFirst) source.stop();
        world.frame(1.0 / 60);
        EXPECT_EQ(device.isChannelPlaying(0), !stoppedFirst);
        EXPECT_EQ(source.isPlaying(), !stoppedFirst);
        EXPECT_NEAR(source.time(), stoppedFirst ? 0.0 : 1.0 / 60, 1e-9);
        source.stop();
    }
    engine::AudioDevice::shutdown();
}

// While the device opens in the background (a window's start), a clip played before its sound is
// ready holds no frame: it starts in the first frame it is ready, and counts from the play.
TEST(AudioSource, APlayBeforeTheDeviceIsOpenStartsLateAndIsNotLost) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::AudioDevice::shutdown();
    engine::AudioDevice::initInBackground();
    engine::test::ScratchFolder folder;
    engine::test::writeFile(folder / "tone.wav", engine::test::makeWav(22050, 1, 16, 22050));
    engine::World world;
    auto& source = world.createObject("Speaker").addComponent<AudioSource>();
    source.clip = AudioClip::fromFileInBackground(folder / "tone.wav");
    ASSERT_TRUE(source.clip);
    source.play();
    auto& device = engine::AudioDevice::instance();
    device.waitUntilOpened();
    while (source.clip->decodingOnWorker()) std::this_thread::yield();
    world.frame(1.0 / 60);
    world.frame(1.0 / 60);
    EXPECT_TRUE(device.isChannelPlaying(0));
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 2.0 / 60, 1e-9);

    // One left to decode where it is needed (a template's) is not waited for by frames: it
    // decodes at the end of the frame it was played in, once the device is open.
    engine::AudioDevice::shutdown();
    engine::AudioDevice::initInBackground();
    {
        engine::BackgroundWork::Defer later;
        source.clip = AudioClip::fromFileInBackground(folder / "tone.wav");
    }
    source.play();
    world.frame(1.0 / 60);
    EXPECT_TRUE(device.isChannelPlaying(0));
    engine::AudioDevice::shutdown();
}
