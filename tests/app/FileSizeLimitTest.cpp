// The app over a file-size limit: its writes fail as on a full disk, and it goes on.
#include <gtest/gtest.h>

#include "tests/support/RunApp.h"
#include "tests/support/TempFolder.h"

TEST(FileSizeLimit, WritesFailAsOnAFullDiskAndTheAppGoesOn) {
    testsupport::TempFolder data;
    testsupport::TempFolder scripts;
    scripts.write("limit.txt", "set-pref usuario ana\nset-pref-int ligaDesligaMusicaana 1\nexpect pref usuario ana\n"
                               "expect pref ligaDesligaMusicaana 1\nwait 0.5\nquit\n");
    const auto run = testsupport::runAppThrough({"/bin/sh", "-c", "ulimit -f 0 && exec \"$0\" \"$@\""},
                                                {"--headless", "--script", scripts.file("limit.txt"), "--data-dir", data.path()});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("changes will not be kept"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("no such table"), std::string::npos) << run.output;
}
