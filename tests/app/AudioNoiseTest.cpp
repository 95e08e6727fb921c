// On a machine with no sound card the ALSA library used to print its own lines before the
// app's clear fallback line; only the app's line may reach the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/RunApp.h"
#include "tests/support/TempFolder.h"

TEST(AudioNoise, AFailingAlsaDeviceLeavesOnlyTheAppsOwnLine) {
    if (std::filesystem::exists("/dev/snd")) GTEST_SKIP() << "this machine has a sound card";
    testsupport::TempFolder data;
    const auto script = std::filesystem::path(data.path()) / "quit.txt";
    std::ofstream(script) << "frames 2\nquit\n";
    const auto run = testsupport::runApp({"--script", script.string(), "--data-dir", data.path()},
                                         {"SDL_AUDIODRIVER=alsa"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("ALSA lib"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("audio driver 'alsa' failed"), std::string::npos) << run.output;
}
