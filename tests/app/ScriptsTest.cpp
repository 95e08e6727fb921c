// Plays each script of tests/scripts (and the demo of scripts/demo.txt) against the real app on a
// fresh data folder, one test per script, with the stand-in school service on loopback holding
// the demo pupils. Screenshots go to build/test-output/<script>/. A first line "# args: ..." gives
// the app more options (e.g. "# args: --start-scene MenuDidaticos"); a line "# content: FOLDER"
// among the first comment lines runs it on that content folder (from the project's root).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/app/TouchTargets.h"
#include "tests/support/TempFolder.h"
#include "tests/support/RunApp.h"
#include "tools/school-service/SchoolService.h"

namespace fs = std::filesystem;

namespace {

fs::path scriptFolder() { return fs::path(MEADOW_SOURCE_DIR) / "tests" / "scripts"; }
const fs::path kDemo = fs::path(MEADOW_SOURCE_DIR) / "scripts" / "demo.txt";

std::vector<std::string> scriptNames() {
    std::vector<std::string> names = {"demo"};
    for (const auto& entry : fs::directory_iterator(scriptFolder()))
        if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Scripts : public ::testing::TestWithParam<std::string> {
protected:
    // The settings that point the app at the stand-in service and trust its certificate.
    std::vector<std::string> schoolEnvironment() const {
        const std::string port = std::to_string(service_.port());
        return {"MEADOW_SCHOOLHOST_BRELO=127.0.0.1", "MEADOW_SCHOOLPORT_BRELO=" + port,
                "MEADOW_SCHOOLHOST_QUOR=127.0.0.1",  "MEADOW_SCHOOLPORT_QUOR=" + port,
                "MEADOW_EXTRATRUSTEDCERTIFICATE=" + certificate_.certificate.string()};
    }

private:
    testsupport::TempFolder certificateFolder_;
    school::CertificateFiles certificate_ = school::ensureCertificate(certificateFolder_.path());
    school::SchoolService service_{
        school::Accounts::load(fs::path(MEADOW_SOURCE_DIR) / "tools" / "school-service" / "demo-accounts.json"), certificate_};
};

} // namespace

TEST_P(Scripts, Passes) {
    const std::string name = GetParam();
    const fs::path script = name == "demo" ? kDemo : scriptFolder() / (name + ".txt");
    const fs::path shots = fs::path(MEADOW_BINARY_DIR) / "test-output" / name;
    fs::remove_all(shots);
    fs::create_directories(shots);
    testsupport::TempFolder data;
    std::vector<std::string> args = {"--script", script.string(), "--data-dir", data.path()};
    auto env = schoolEnvironment();
    std::ifstream in(script);
    for (std::string line; std::getline(in, line) && line.rfind("# ", 0) == 0;) {
        if (line.rfind("# args:", 0) == 0) {
            std::istringstream words(line.substr(7));
            for (std::string w; words >> w;) args.push_back(w);
        } else if (line.rfind("# content:", 0) == 0) {
            std::istringstream words(line.substr(10));
            std::string folder;
            words >> folder;
            env.push_back("MEADOW_CONTENT_DIR=" + (fs::path(MEADOW_SOURCE_DIR) / folder).string());
        }
    }
    env.push_back("MEADOW_SCREENSHOT_DIR=" + shots.string());
    auto run = testsupport::runApp(args, env);
    EXPECT_EQ(run.status, 0) << name << ":\n" << run.output;
    // The size tours print the tree where a pupil taps; every control there fits a finger.
    if (name.rfind("sizes_", 0) == 0) {
        EXPECT_GT(testsupport::touchTargetsSeen(run.output), 0) << name;
        for (const std::string& small : testsupport::smallTouchTargets(run.output))
            ADD_FAILURE() << name << ": smaller than " << testsupport::kMinSide << " px: " << small;
    }
}

INSTANTIATE_TEST_SUITE_P(All, Scripts, ::testing::ValuesIn(scriptNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
