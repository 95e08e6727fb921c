#include "engine/sdl/FrontEnd.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/media/AudioDevice.h"
#include "engine/media/Texture.h"
#include "engine/platform/AppControl.h"
#include "engine/sdl/RenderSystem.h"
#include "engine/sdl/SdlDisplay.h"
#include "engine/sdl/SdlEventPump.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SurfaceImage.h"
#include "engine/input/Input.h"

namespace engine {

Result<std::unique_ptr<FrontEnd>> FrontEnd::create(const FrontEndOptions& options) {
    SDL_SetMainReady();
    // Mouse and fingers are told apart here; SDL's stand-ins for each other would double them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    const bool eventsStarted = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    if (!eventsStarted) Log::error(concat("front end: SDL events cannot start: ", SDL_GetError(), "; no input"));

    DisplayOptions display;
    display.headless = options.headless;
    display.width = options.width;
    display.height = options.height;
    display.title = options.title;
    Result<std::unique_ptr<SdlDisplay>> opened = SdlDisplay::open(display);
    if (!opened) {
        if (eventsStarted) SDL_QuitSubSystem(SDL_INIT_EVENTS);
        return opened.failure();
    }
    std::unique_ptr<FrontEnd> frontEnd(new FrontEnd(options, std::move(opened).value()));
    frontEnd->eventsStarted_ = eventsStarted;
    return frontEnd;
}

FrontEnd::FrontEnd(const FrontEndOptions& options, std::unique_ptr<SdlDisplay> display)
    : display_(std::move(display)), pacer_(display_->offscreen(), options.fps) {
    renderer_ = std::make_unique<SdlRenderer>(display_->renderer());
    SdlDisplay* shown = display_.get();
    events_ = std::make_unique<SdlEventPump>([shown] { return ScreenSpace{shown->pixelSize(), shown->pointSize()}; });
    system_ = std::make_shared<RenderSystem>(*display_, *renderer_, capture_);
    // On the virtual clock a saved picture is in place in its capture's frame, so runs stay exact.
    capture_.setWritesOnWorkers(!pacer_.virtualClock());
    InputFeed::setScreenSize(display_->pixelSize());
    // Content pictures are decoded at the size this screen shows them at.
    const Vec2 pixels = display_->pixelSize();
    Texture::setShownScale(Texture::shownScaleFor(static_cast<int>(pixels.x), static_cast<int>(pixels.y)));
    SDL_StartTextInput();

    text_ = TtfTextRasterizer::create(options.fonts);
    if (text_) TextRasterizer::setCurrent(text_);

    if (options.audio && !AudioDevice::instance().isOpen()) {
        // Offscreen frames run faster than real time; the device's headless choice is silence.
        if (display_->offscreen()) ::setenv("MEADOW_HEADLESS", "1", 0);
        // In a window the first frame does not wait for the sound driver; offscreen (the
        // virtual clock, silent at once) it opens here, so runs stay exact.
        if (display_->offscreen()) AudioDevice::init();
        else AudioDevice::initInBackground();
        audioOpened_ = true;
    }
}

// Captures are cancelled first, while everything their callbacks might use still exists. The
// renderer goes before the display it draws through, and SDL's events go last. The current
// rasterizer is cleared only if it is still this one, so a later replacement survives.
FrontEnd::~FrontEnd() {
    capture_.cancelAll("the front end closed before the next frame was rendered");
    system_->detach();
    if (text_ && TextRasterizer::current() == text_.get()) TextRasterizer::setCurrent(nullptr);
    if (audioOpened_) AudioDevice::shutdown();
    if (keepScreenOn_) SDL_EnableScreenSaver();
    Texture::setShownScale(1);
    SDL_StopTextInput();
    renderer_->rendererClosing();
    renderer_.reset();
    display_.reset();
    if (eventsStarted_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void FrontEnd::attach(World& world) {
    if (worldId_ == world.id()) return;
    if (worldId_ != 0) {
        // The earlier world, if it is still alive, keeps an inert system; this one gets a live one.
        system_->detach();
        system_ = std::make_shared<RenderSystem>(*display_, *renderer_, capture_);
    }
    world.addSystem(system_);
    // Virtual frames pass without regard to real time, so there the world is told to wait for
    // background work; on the real clock it is told not to.
    world.setWaitsForBackgroundWork(pacer_.virtualClock());
    worldId_ = world.id();
}

void FrontEnd::applyAppControl() {
    const bool keepOn = AppControl::keepScreenOn();
    if (keepOn == keepScreenOn_) return;
    keepScreenOn_ = keepOn;
    keepOn ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
}

// An exposed window must be noted before world.frame(): its render phase would otherwise find the
// draw list unchanged and draw nothing.
void FrontEnd::runFrame(World& world) {
    attach(world);
    const double dt = pacer_.beginFrame();
    applyAppControl();
    events_->pump();
    if (events_->takeExposed()) system_->redrawNextFrame();
    InputFeed::beginFrame();
    world.frame(dt);
    // A still frame is not presented, so it did not wait for the display: the pacer's floor applies.
    pacer_.endFrame(display_->vsync() && display_->visible() && system_->presentedLastFrame());
}

// The quit is checked between frames, so a frame once begun is finished and counted. With
// maxFrames 3 and a quit asked during the second frame, the result is 2; with a quit already
// pending it is 0.
std::uint64_t FrontEnd::run(World& world, std::uint64_t maxFrames) {
    std::uint64_t frames = 0;
    while (!quitRequested() && (maxFrames == 0 || frames < maxFrames)) {
        runFrame(world);
        ++frames;
    }
    return frames;
}

bool FrontEnd::quitRequested() const { return AppControl::quitRequested(); }

void FrontEnd::requestCapture(std::filesystem::path path, CaptureDone done, WriteMode mode) {
    capture_.request(std::move(path), std::move(done), mode);
}

std::optional<Image> FrontEnd::captureNow() const { return readRendererPixels(display_->renderer()); }

bool FrontEnd::offscreen() const { return display_->offscreen(); }
Vec2 FrontEnd::screenSize() const { return display_->pixelSize(); }
const std::string& FrontEnd::displayDescription() const { return display_->description(); }
const DrawList& FrontEnd::lastDrawList() const { return system_->lastDrawList(); }
std::uint64_t FrontEnd::framesPresented() const { return system_->presents(); }
double FrontEnd::lastPresentMilliseconds() const { return system_->lastPresentMilliseconds(); }

} // namespace engine
