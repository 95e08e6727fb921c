/*
 * Runs the app on small driver scripts and judges it from outside, by its exit status, its printed
 * output and the files it leaves. Each test writes s.txt into a temporary folder of its own and
 * passes it with --script. Status 0 means the script passed, 1 that a line of it failed or no
 * window could open, and 2 that the script, an option or the log path was refused. Tests that read
 * a picture or a frame log assert status 0 first, so a failed run shows its output.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/media/Png.h"
#include "tests/support/TempFolder.h"
#include "tests/support/RunApp.h"

using testsupport::runApp;

TEST(Driver, AScriptPassesAndItsScreenshotIsARealPicture) {
    testsupport::TempFolder dir;
    // CanvasLoad is checked before and after the wait, so it has to become active during those 3.1
    // seconds and not be so from the start. The script has no quit line: reaching its end must
    // give status 0 as well.
    dir.write("s.txt", "expect scene Abertura\nexpect inactive CanvasLoad\nwait 3.1\nexpect active CanvasLoad\n"
                       "expect text TxtCarregando Carregando…\nset-pref-int nivel 7\nexpect pref nivel 7\n"
                       "screenshot " + dir.file("shot.png") + "\n");
    auto run = runApp({"--script", dir.file("s.txt"), "--data-dir", dir.file("data"), "--size", "640x360"});
    ASSERT_EQ(run.status, 0) << run.output;
    auto decoded = engine::Png::decodeFile(dir.file("shot.png"));
    ASSERT_TRUE(decoded) << run.output;
    EXPECT_EQ(decoded.image->width(), 640);
    EXPECT_EQ(decoded.image->height(), 360);
}

TEST(Driver, AFailingExpectationSaysTheLineWhatWasExpectedAndWhatWasSeen) {
    testsupport::TempFolder dir;
    const std::pair<std::string, std::string> cases[] = {
        {"expect scene Nada", "expected scene \"Nada\", saw \"Abertura\""},
        {"expect active CanvasLoad", "expected \"CanvasLoad\" active, saw it inactive"},
        {"tap Fantasma", "no object \"Fantasma\""},
        {"expect pref usuario maria", "saw no such key"},
        {"expect text Logo Oi", "\"Logo\" shows no text"},
        {"expect file *.png", "expected a file *.png"},
    };
    for (const auto& [line, why] : cases) {
        // The failing line comes second, after frames 2, so the report has to read s.txt:2: and
        // then the line as written. The quit behind it must not turn the failure into status 0.
        dir.write("s.txt", "frames 2\n" + line + "\nquit\n");
        auto run = runApp({"--script", dir.file("s.txt"), "--data-dir", dir.file("data")});
        EXPECT_EQ(run.status, 1) << line;
        EXPECT_NE(run.output.find("s.txt:2: " + line), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(why), std::string::npos) << run.output;
    }
}

TEST(Driver, ABadScriptOrOptionIsRefusedBeforeTheAppStarts) {
    testsupport::TempFolder dir;
    // A wait without its number is caught while the script is parsed, hence status 2 and not the 1
    // of a line that fails while running.
    dir.write("s.txt", "wait\n");
    auto run = runApp({"--script", dir.file("s.txt")});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("1: missing argument"), std::string::npos) << run.output;
    run = runApp({"--fps", "0"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("usage"), std::string::npos);
}

// --window never falls back to an offscreen run on the virtual clock.
TEST(Driver, AWindowRunWithoutADisplayFailsInsteadOfRunningOffscreen) {
    testsupport::TempFolder dir;
    dir.write("s.txt", "wait 0.1\n");
    // The two display variables are emptied so that the desktop of whoever runs the test cannot
    // give the app a window, and SDL_VIDEODRIVER so that no driver choice set outside carries
    // over.
    auto run = runApp({"--window", "--script", dir.file("s.txt"), "--data-dir", dir.file("data")},
                      {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("--window: no window could be opened"), std::string::npos) << run.output;
}

TEST(Driver, PutPictureSavesTheNextFrameInTheDataFolderUnderANewBareName) {
    testsupport::TempFolder dir;
    dir.write("s.txt", "put-picture foto1\nexpect file foto1.png\n");
    auto run = runApp({"--script", dir.file("s.txt"), "--data-dir", dir.file("data"), "--size", "640x360"});
    ASSERT_EQ(run.status, 0) << run.output;
    auto decoded = engine::Png::decodeFile(dir / "data" / "foto1.png");
    ASSERT_TRUE(decoded) << run.output;
    EXPECT_EQ(decoded.image->width(), 640);
    const auto written = std::filesystem::last_write_time(dir / "data" / "foto1.png");

    const std::pair<std::string, std::string> refused[] = {
        {"put-picture foto1", "the data folder already has foto1.png"},
        {"put-picture ../fora", "\"../fora\" is not a bare file name"},
    };
    for (const auto& [line, why] : refused) {
        dir.write("s.txt", line + "\n");
        // The data folder is still the first run's, so foto1.png is already there. Taken from
        // dir/data, the name ../fora would land at dir/fora.png, the path checked after the loop.
        run = runApp({"--script", dir.file("s.txt"), "--data-dir", dir.file("data")});
        EXPECT_EQ(run.status, 1) << line;
        EXPECT_NE(run.output.find(why), std::string::npos) << run.output;
    }
    EXPECT_EQ(std::filesystem::last_write_time(dir / "data" / "foto1.png"), written);
    EXPECT_FALSE(std::filesystem::exists(dir / "fora.png"));
}

TEST(Driver, TheFrameLogHasALinePerFrameWithItsTimeAndScene) {
    testsupport::TempFolder dir;
    dir.write("s.txt", "frames 3\nscreenshot " + dir.file("shot.png") + "\nquit\n");
    auto run = runApp({"--script", dir.file("s.txt"), "--data-dir", dir.file("data"), "--size", "320x180",
                       "--frame-log", dir.file("frames.txt")});
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in(dir.file("frames.txt"));
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(header.front(), '#');
    std::uint64_t frame = 0, expected = 0;
    double start = 0, ms = 0, lastStart = 0;
    std::string scene;
    int presented = 0;
    double cpuMs = 0, presentMs = 0;
    // Seven columns a line, split at blanks, so the scene's name has to be one word. Reading stops
    // at the first line that does not fit, and a log cut short that way shows in the count after
    // the loop.
    while (in >> frame >> start >> ms >> scene >> presented >> cpuMs >> presentMs) {
        EXPECT_EQ(frame, ++expected);
        EXPECT_GE(start, lastStart);
        EXPECT_GT(ms, 0.0);
        // The thread's own time within the frame's, and the present's only in a presented frame.
        EXPECT_GE(cpuMs, 0.0);
        // Leaves 0.5 of slack: in a frame with ms 2.0, a cpuMs of 2.4 passes and 2.6 fails.
        EXPECT_LE(cpuMs, ms + 0.5);
        EXPECT_LE(presentMs, ms);
        if (!presented) {
            EXPECT_EQ(presentMs, 0.0) << "frame " << expected;
        }
        EXPECT_EQ(scene, "Abertura");
        // The first frame and the screenshot's reach the screen.
        if (expected == 1 || expected == 4) {
            EXPECT_EQ(presented, 1) << "frame " << expected;
        }
        lastStart = start;
    }
    EXPECT_EQ(expected, 4u);  // three frames and the screenshot's

    run = runApp({"--frame-log", (dir / "no-such-folder" / "f.txt").string(), "--script", dir.file("s.txt")});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("cannot write the frame log"), std::string::npos) << run.output;
}

// A screen nobody touches presents nothing once its opening animations are over: each scene
// waits on its own a few seconds, then no frame of the next two seconds reaches the screen.
TEST(Driver, AStillScreenPresentsNothing) {
    testsupport::TempFolder dir;
    const char* scenes[] = {"Pintar", "Selfie", "menuPrincipal", "MenuDidaticos", "PixelGame", "Game6_RA_SemRA"};
    for (const char* scene : scenes) {
        dir.write("s.txt", "set-pref usuario aluno1\nwait 6\nframes 120\nquit\n");
        // A data folder per scene keeps what one run saved from changing how the next one starts.
        auto run = runApp({"--script", dir.file("s.txt"), "--data-dir", dir.file(std::string("data-") + scene),
                           "--size", "640x360", "--camera", "none", "--start-scene", scene,
                           "--frame-log", dir.file("frames.txt")});
        ASSERT_EQ(run.status, 0) << scene << run.output;
        std::ifstream in(dir.file("frames.txt"));
        std::string line;
        std::getline(in, line);
        std::uint64_t frame = 0, lastPresented = 0, frames = 0;
        double start = 0, ms = 0;
        std::string shown;
        int presented = 0;
        double cpuMs = 0, presentMs = 0;
        while (in >> frame >> start >> ms >> shown >> presented >> cpuMs >> presentMs) {
            frames = frame;
            if (presented) lastPresented = frame;
        }
        // Has to come before the subtraction below, which is unsigned and would wrap to a huge
        // limit with fewer than 120 frames. At 60 frames a second, 6 s and 120 frames make about
        // 480, so the last presented frame may be 360 at the latest.
        ASSERT_GT(frames, 400u) << scene;
        EXPECT_LE(lastPresented, frames - 120) << scene << " still presents at frame " << lastPresented << " of "
                                               << frames;
    }
}
