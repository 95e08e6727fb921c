#pragma once
// Where frames are drawn: a resizable window with a hardware renderer (vsync) where there is a
// display, or, headless or without a display, a software renderer onto a surface of the chosen
// size on SDL's offscreen or dummy video driver. Which one it became is said in one log line.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace engine {

struct DisplayOptions {
    bool headless = false;
    int width = 1280;
    int height = 720;
    std::string title = "Meadow Steps";
};

class SdlDisplay {
public:
    // Largest side of an offscreen surface or window asked for.
    static constexpr int kMaxSide = 8192;

    // Fails only when not even an offscreen surface can be made.
    static Result<std::unique_ptr<SdlDisplay>> open(const DisplayOptions& options);
    ~SdlDisplay();
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    bool offscreen() const { return window_ == nullptr; }
    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    bool vsync() const { return vsync_; }
    // False while the window is minimised or hidden (nothing to show; pace gently).
    bool visible() const;
    // The drawable size in pixels (the screen size the UI sees).
    Vec2 pixelSize() const;
    // The window's size in the units of mouse events (differs from pixels on high-density screens).
    Vec2 pointSize() const;
    // One line for the log: what kind of display and renderer this is.
    const std::string& description() const { return description_; }

    void present();

private:
    SdlDisplay() = default;
    Result<> openWindow(const DisplayOptions& options);
    Result<> openOffscreen(int width, int height);

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
    bool videoStarted_ = false;
    std::string description_;
};

} // namespace engine
