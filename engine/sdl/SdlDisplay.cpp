/*
 * Opens something to draw on and owns the SDL objects behind it. open() tries a window unless
 * there is a reason not to, and falls back to a software renderer on a memory surface, carrying
 * the reason along for the log. After a failed window attempt the members are back to their
 * starting state, which the fallback and the destructor depend on. From then on a null window_ is
 * what marks the display as offscreen.
 */
#include "engine/sdl/SdlDisplay.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/sdl/SdlScratchMemory.h"

namespace engine {
namespace {

// A variable that is unset and one that is set but empty look the same to callers.
std::string_view env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string_view(v) : std::string_view();
}

bool isOffscreenDriver(std::string_view name) { return name == "offscreen" || name == "dummy"; }

// Why this run cannot have a window before even trying SDL, or empty.
std::string noDisplayReason() {
    if (isOffscreenDriver(env("SDL_VIDEODRIVER")))
        return std::string("SDL_VIDEODRIVER is ").append(env("SDL_VIDEODRIVER"));
#if defined(__linux__) && !defined(__ANDROID__)
    // One of the two is enough to try a window; this only spares SDL an attempt when both are
    // missing.
    if (env("DISPLAY").empty() && env("WAYLAND_DISPLAY").empty())
        return "no display: DISPLAY and WAYLAND_DISPLAY are unset";
#endif
    return {};
}

std::string rendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return "unknown";
    return info.name;
}

} // namespace

Result<std::unique_ptr<SdlDisplay>> SdlDisplay::open(const DisplayOptions& options) {
    std::unique_ptr<SdlDisplay> display(new SdlDisplay());
    // Keeps sizes usable for SDL: 0 becomes 1 and 10000 becomes 8192.
    const int width = std::clamp(options.width, 1, kMaxSide);
    const int height = std::clamp(options.height, 1, kMaxSide);

    std::string why = options.headless ? "a headless run was asked for" : noDisplayReason();
    if (why.empty()) {
        DisplayOptions sized = options;
        sized.width = width;
        sized.height = height;
        const Result<> window = display->openWindow(sized);
        if (window) {
            Log::info(display->description_);
            return display;
        }
        // A window that fails to open is not an error yet; its message becomes the reason given
        // for going offscreen.
        why = window.error();
    }
    if (const Result<> offscreen = display->openOffscreen(width, height); !offscreen) {
        const std::string error = concat("no display (", why, ") and no offscreen surface either: ", offscreen.error());
        Log::error(concat("display: ", error));
        return Failure{error};
    }
    Log::info(concat(display->description_, " (", why, ")"));
    return display;
}

Result<> SdlDisplay::openWindow(const DisplayOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Failure{concat("video init failed: ", SDL_GetError())};
    videoStarted_ = true;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // Without an accelerated renderer with vsync, the window is still usable with a software
        // one.
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!window_ || !renderer_) {
        // The message is built before the clean-up calls below, which could replace SDL's error
        // text.
        Failure why{concat(window_ ? "no renderer for the window: " : "no window: ", SDL_GetError())};
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        // Video is shut down so that openOffscreen() can start it again with another driver;
        // clearing the flag keeps the destructor from shutting it down twice.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted_ = false;
        return why;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    // Taken from the renderer that was really made, since the software fallback did not ask for
    // vsync.
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    const Vec2 pixels = pixelSize();
    description_ = concat("display: window ", options.width, "x", options.height, " (", int(pixels.x), "x",
                          int(pixels.y), " pixels) on the ", SDL_GetCurrentVideoDriver(), " video driver, ",
                          (info.flags & SDL_RENDERER_SOFTWARE) ? "software" : "hardware", " renderer ",
                          rendererName(renderer_), vsync_ ? " with vsync" : " without vsync");
    return {};
}

Result<> SdlDisplay::openOffscreen(int width, int height) {
    // Events and text input still want a video driver; SDL's windowless ones do.
    const std::string_view asked = env("SDL_VIDEODRIVER");
    // A windowless driver named in the environment is tried first: "offscreen" gives offscreen
    // then dummy, while "x11" or nothing gives dummy then offscreen.
    const std::string first = isOffscreenDriver(asked) ? std::string(asked) : std::string("dummy");
    const std::string second = first == "dummy" ? "offscreen" : "dummy";
    std::string driver;
    for (const std::string& name : {first, second}) {
        // The override priority beats the environment variable. It is reset right after the
        // attempt, whether or not that worked, so it does not linger for later SDL calls.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, name.c_str(), SDL_HINT_OVERRIDE);
        const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (started) {
            videoStarted_ = true;
            driver = concat("the ", name, " video driver");
            break;
        }
    }
    // Not fatal: drawing needs only the surface and its software renderer, so the run goes on
    // without a video driver.
    if (!videoStarted_) driver = concat("no video driver (", SDL_GetError(), "), events only");

    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    // Whatever was made before the failure stays in the members and is freed by the destructor.
    if (!surface_ || !renderer_) return Failure{SDL_GetError()};
    description_ = concat("display: offscreen ", width, "x", height, ", software renderer onto a surface, on ", driver);
    return {};
}

SdlDisplay::~SdlDisplay() {
    // The renderer goes first because it draws into the surface or window freed after it; the
    // video subsystem goes last.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlDisplay::visible() const {
    // Offscreen counts as visible, as there is no window to minimise or hide.
    if (!window_) return true;
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

Vec2 SdlDisplay::pixelSize() const {
    int w = 0;
    int h = 0;
    // Asks the renderer each time, so a resize shows at once; without a renderer the size is 0 by
    // 0.
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 SdlDisplay::pointSize() const {
    // Offscreen there are no window units, so points and pixels are the same.
    if (!window_) return pixelSize();
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlDisplay::present() {
    // The software renderer runs the frame's queued draws here.
    ScratchBlocks::Drawing drawing;
    if (renderer_) SDL_RenderPresent(renderer_);
}

} // namespace engine
