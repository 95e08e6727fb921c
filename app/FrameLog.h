#pragma once
// --frame-log FILE: one line per frame, so anyone can see the pacing of a run:
//   frame-number  start-seconds  milliseconds  active-scene  presented
// start-seconds is the steady (monotonic) clock at the frame's start, the clock Python's
// time.monotonic() reads, so a launcher can measure from before the process started.
// milliseconds is the whole of runFrame: input, the world's frame, drawing, presenting and,
// in a window, the pacing wait. presented is 1 when the frame reached the screen, 0 when the
// screen kept the last one (nothing changed), so a resting screen can be seen in the log.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/core/World.h"
#include "engine/sdl/FrontEnd.h"

namespace app {

class FrameLog {
public:
    // Fails when the file cannot be written.
    static engine::Result<std::unique_ptr<FrameLog>> open(const std::string& path);
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    // Runs one frame of the front end and writes its line.
    void runFrame(engine::FrontEnd& front, engine::World& world);

private:
    explicit FrameLog(std::FILE* file) : file_(file) {}

    std::FILE* file_;
    std::uint64_t frames_ = 0;
};

// Runs one frame of the app, through the log when there is one. Once the first frame is out,
// the engine's late module (OpenCV and FFmpeg) begins loading beside it.
void runFrame(FrameLog* log, engine::FrontEnd& front, engine::World& world);

} // namespace app
