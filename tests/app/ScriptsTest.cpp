// Plays each script of tests/scripts against the real app on a fresh data folder, one test per
// script. Screenshots go to build/test-output/<script>/. A first line "# args: ..." gives the app
// more options (e.g. "# args: --start-scene MenuDidaticos").
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/RunApp.h"

namespace fs = std::filesystem;

namespace {

fs::path scriptFolder() { return fs::path(MEADOW_SOURCE_DIR) / "tests" / "scripts"; }

std::vector<std::string> scriptNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(scriptFolder()))
        if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Scripts : public ::testing::TestWithParam<std::string> {};

} // namespace

TEST_P(Scripts, Passes) {
    const std::string name = GetParam();
    const fs::path script = scriptFolder() / (name + ".txt");
    const fs::path shots = fs::path(MEADOW_BINARY_DIR) / "test-output" / name;
    fs::remove_all(shots);
    fs::create_directories(shots);
    testsupport::TempDir data;
    std::vector<std::string> args = {"--script", script.string(), "--data-dir", data.path()};
    std::ifstream in(script);
    std::string first;
    std::getline(in, first);
    if (first.rfind("# args:", 0) == 0) {
        std::istringstream words(first.substr(7));
        for (std::string w; words >> w;) args.push_back(w);
    }
    auto run = testsupport::runApp(args, {"MEADOW_SCREENSHOT_DIR=" + shots.string()});
    EXPECT_EQ(run.status, 0) << name << ":\n" << run.output;
}

INSTANTIATE_TEST_SUITE_P(All, Scripts, ::testing::ValuesIn(scriptNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
