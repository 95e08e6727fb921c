// Plays every script of tests/scripts against the real app on a fresh data folder. Screenshots
// go to build/test-output/<script>/. A first line "# args: ..." gives the app more options
// (e.g. "# args: --start-scene MenuDidaticos").
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/RunApp.h"

namespace fs = std::filesystem;

TEST(Scripts, EveryScriptPasses) {
    const fs::path folder = fs::path(MEADOW_SOURCE_DIR) / "tests" / "scripts";
    int played = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".txt") continue;
        const std::string name = entry.path().stem().string();
        const fs::path shots = fs::path(MEADOW_BINARY_DIR) / "test-output" / name;
        fs::remove_all(shots);
        fs::create_directories(shots);
        testsupport::TempDir data;
        std::vector<std::string> args = {"--script", entry.path().string(), "--data-dir", data.path()};
        std::ifstream script(entry.path());
        std::string first;
        std::getline(script, first);
        if (first.rfind("# args:", 0) == 0) {
            std::istringstream words(first.substr(7));
            for (std::string w; words >> w;) args.push_back(w);
        }
        auto run = testsupport::runApp(args,
                                       {"MEADOW_SCREENSHOT_DIR=" + shots.string()});
        EXPECT_EQ(run.status, 0) << name << ":\n" << run.output;
        ++played;
    }
    EXPECT_GT(played, 0);
}
