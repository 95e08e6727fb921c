#pragma once
// The program's options:
//   meadow-steps [--headless | --window] [--script FILE] [--data-dir DIR] [--start-scene NAME]
//                [--seed N] [--size WxH] [--fps N] [--camera SOURCE] [--record-camera FILE]
//                [--frame-log FILE]
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace app {

struct Options {
    bool headless = false;
    bool window = false;  // a real window or nothing: no offscreen stand-in
    std::string script;
    std::string dataDir;
    std::string startScene;
    std::optional<unsigned> seed;
    int width = 1280;
    int height = 720;
    int fps = 60;
    std::string camera;  // empty: the "camera" setting
    std::string recordCamera;  // a movie file the camera's frames are recorded into
    std::string frameLog;  // empty: none (FrameLog.h)
    bool help = false;
};

// Parses argv; fails on a bad option.
engine::Result<Options> parseCommandLine(const std::vector<std::string>& args);
const char* usage();

} // namespace app
