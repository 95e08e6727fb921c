#pragma once
// The SDL2 front end: the display (window or offscreen), the renderer, input from SDL events,
// text (SDL2_ttf), the sound device and screen captures, around a World.
//
// One frame of runFrame(world), in this order:
//   1. SDL events are read into InputFeed (pointer, touches, text, keys, resize, quit)
//   2. InputFeed::beginFrame() settles them as this frame's input
//   3. world.frame(dt): dt is 1/fps on the virtual clock (headless), real time otherwise.
//      Inside it, at the render phase, the RenderSystem composes the draw list, draws it and
//      writes requested captures; end-of-frame waits run; then the frame is presented.
//   4. pacing: nothing headless; windowed, vsync and SDL_Delay keep the loop from spinning.
// A frame that would draw what the screen already shows is neither drawn nor presented.
// Whoever drives frames without runFrame (a test) keeps the same order: feed, beginFrame, frame.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Result.h"
#include "engine/core/World.h"
#include "engine/media/DrawList.h"
#include "engine/media/Image.h"
#include "engine/sdl/FramePacer.h"
#include "engine/sdl/ScreenCapture.h"
#include "engine/sdl/TtfTextRasterizer.h"

namespace engine {

class RenderSystem;
class SdlDisplay;
class SdlEventPump;
class SdlRenderer;

struct FrontEndOptions {
    bool headless = false;  // offscreen on the virtual clock; also chosen when there is no display
    int width = 1280;
    int height = 720;
    int fps = 60;  // the virtual clock's rate headless; the pacing target windowed without vsync
    std::string title = "Meadow Steps";
    FontFiles fonts;    // empty paths: DejaVu Sans
    bool audio = true;  // opens the sound device (silent, with one log line, when there is none)
};

class FrontEnd {
public:
    // Fails only when there is nothing to draw on at all.
    static Result<std::unique_ptr<FrontEnd>> create(const FrontEndOptions& options);
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    // Adds the render system to the world. One world at a time: attaching another leaves the
    // earlier world an inert system. The world may outlive the front end.
    void attach(World& world);

    // One frame as described above (attaches to `world` first if it is not the attached one).
    void runFrame(World& world);
    // Frames until a quit is asked (window closed, AppControl::requestQuit()), or maxFrames
    // frames when that is not 0. Returns the number of frames run.
    std::uint64_t run(World& world, std::uint64_t maxFrames = 0);
    bool quitRequested() const;

    // Screenshots of the next rendered frame (see ScreenCapture).
    void requestCapture(std::filesystem::path path, CaptureDone done = {},
                        WriteMode mode = WriteMode::ReplaceExisting);
    // The frame drawn so far, read now: after the render phase (an end-of-frame wait), or at any
    // time offscreen, where presenting keeps the pixels.
    std::optional<Image> captureNow() const;

    // Offscreen runs (asked for, or for want of a display) use the virtual clock.
    bool offscreen() const;
    bool virtualClock() const { return pacer_.virtualClock(); }
    int fps() const { return pacer_.fps(); }
    Vec2 screenSize() const;
    const std::string& displayDescription() const;
    const DrawList& lastDrawList() const;
    // Frames drawn and presented so far; a frame that changes nothing on the screen is not.
    std::uint64_t framesPresented() const;
    // How long the last frame's present took, in milliseconds (0: nothing presented).
    double lastPresentMilliseconds() const;
    SdlRenderer& renderer() { return *renderer_; }
    ScreenCapture& capture() { return capture_; }
    // Installed as TextRasterizer::current() while the front end lives; nullptr without fonts.
    TtfTextRasterizer* text() const { return text_.get(); }

private:
    FrontEnd(const FrontEndOptions& options, std::unique_ptr<SdlDisplay> display);
    void applyAppControl();

    std::unique_ptr<SdlDisplay> display_;
    std::unique_ptr<SdlRenderer> renderer_;
    ScreenCapture capture_;
    std::unique_ptr<SdlEventPump> events_;
    std::shared_ptr<RenderSystem> system_;
    std::shared_ptr<TtfTextRasterizer> text_;
    FramePacer pacer_;
    std::uint64_t worldId_ = 0;  // the attached world's id (0: none); a new world may reuse an old address
    bool eventsStarted_ = false;
    bool audioOpened_ = false;
    bool keepScreenOn_ = false;
};

} // namespace engine
