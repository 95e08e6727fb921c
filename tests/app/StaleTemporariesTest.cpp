// A save killed between writing its temporary file and linking it leaves ".NAME.tmp-PID-N" in the
// picture folder. The app clears those of processes that are gone when it starts, and only those.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "tests/support/RunApp.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The id of a process that has ended (and been reaped).
pid_t endedProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

} // namespace

TEST(StaleTemporaries, StartClearsOnlyThoseOfEndedProcesses) {
    testsupport::TempFolder data;
    const std::string dead = std::to_string(endedProcess());
    const std::string alive = std::to_string(getpid());
    const std::vector<std::string> gone = {
        ".Pintura_4-1-2027-10203.png.tmp-" + dead + "-0",
        ".Selfie_4-1-2027-10204.png.tmp-" + dead + "-7",
        // Our id, but written long before this process began: an earlier process had the id.
        ".Selfie_1-1-2001-0000.png.tmp-" + alive + "-0",
    };
    const std::vector<std::string> kept = {
        ".Pintura_4-1-2027-10205.png.tmp-" + alive + "-3",  // a live writer's
        "Pintura_4-1-2027-10203.png",
        ".Pintura_4-1-2027-10206.png.tmp-" + dead,           // not of that form
        ".notes.tmp-x-1",
    };
    for (const auto& name : gone) data.write(name, "\x89PNG");
    for (const auto& name : kept) data.write(name, "\x89PNG");
    fs::last_write_time(data / gone[2], fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 20));
    // The gallery's small copies are written the same way, in a folder of their own.
    const fs::path copy = data / ".miniaturas" / (".Selfie_4-1-2027-10204.1234-5678.png.tmp-" + dead + "-1");
    fs::create_directories(copy.parent_path());
    data.write(".miniaturas/" + copy.filename().string(), "\x89PNG");
    data.write("s.txt", "frames 2\nexpect log removed 3 temporary files\nexpect log removed 1 temporary file\nquit\n");

    const auto run = testsupport::runApp({"--script", data.file("s.txt"), "--data-dir", data.path().string()},
                                         {"MEADOW_PROBESITES=http://127.0.0.1:9/"});
    EXPECT_EQ(run.status, 0) << run.output;
    for (const auto& name : gone) EXPECT_FALSE(fs::exists(data / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(data / name)) << name;
    EXPECT_FALSE(fs::exists(copy));
}
