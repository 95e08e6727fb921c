// Playing a clip once on the audio source of a component's own object, and how long to wait.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Text.h"
#include "shell/TocaUmaVez.h"

namespace {

struct TocaUmaVez : ::testing::Test {
    engine::World world;
    // The clip carries no sound data, so its 1.5 seconds come from the number given here, and that
    // is the wait the tests expect back.
    const engine::AssetRef<engine::AudioClip> som{std::make_shared<engine::AudioClip>("bip", nullptr, 1.5, 0)};

    TocaUmaVez() {
        engine::Log::setSink(nullptr);
        engine::Log::clear();
    }
    ~TocaUmaVez() override { engine::Log::restoreDefaultSink(); }
};

} // namespace

// The return value is the time to wait in seconds, taken from the clip and not from the playback.
TEST_F(TocaUmaVez, PlaysOnTheOwnSourceAndGivesTheClipsLength) {
    auto& fonte = world.createObject("Jogo").addComponent<engine::AudioSource>();
    EXPECT_FLOAT_EQ(meadow::tocaUmaVez(fonte, som, "Jogo", "SomFinal"), 1.5f);
    EXPECT_TRUE(fonte.isPlaying());
    EXPECT_EQ(engine::Log::count(), 0u);
}

// A disabled source plays nothing, yet the full 1.5 seconds come back, so whatever waits for the
// clip keeps the same pace with the sound off.
TEST_F(TocaUmaVez, AMutedSourceStaysSilentButTheWaitHolds) {
    auto& fonte = world.createObject("Jogo").addComponent<engine::AudioSource>();
    fonte.setEnabled(false);
    EXPECT_FLOAT_EQ(meadow::tocaUmaVez(fonte, som, "Jogo", "SomFinal"), 1.5f);
    EXPECT_FALSE(fonte.isPlaying());
}

TEST_F(TocaUmaVez, NoClipOrNoSourceIsLoggedAndNothingIsWaited) {
    auto& fonte = world.createObject("Jogo").addComponent<engine::AudioSource>();
    // The braces make an empty clip handle. The result is exactly zero, so the caller goes on at
    // once, and the log names the owner and the field.
    EXPECT_EQ(meadow::tocaUmaVez(fonte, {}, "Jogo", "SomFinal"), 0.0f);
    EXPECT_FALSE(fonte.isPlaying());
    EXPECT_TRUE(engine::Log::contains("Jogo: o campo SomFinal está vazio"));

    // A Text is passed to show that any component will do: the source is looked for on its object,
    // and this one has none.
    auto& mudo = world.createObject("Mudo").addComponent<engine::Text>();
    EXPECT_EQ(meadow::tocaUmaVez(mudo, som, "Mudo", "SomFinal"), 0.0f);
    EXPECT_TRUE(engine::Log::contains("Mudo: Mudo não tem AudioSource"));
}
