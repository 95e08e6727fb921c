#pragma once
// The front end's part of the world's frame. At the render phase it composes the frame's draw
// list (FrameComposer), draws it and serves the screen captures asked for; at the end of the
// frame, after the end-of-frame waits have had their chance to read the drawn frame, it presents.
// A frame that would draw exactly what the screen shows (UnchangedFrame) is neither drawn nor
// presented, unless a screen capture waits for it or the screen's pixels were lost. Nor is a frame
// whose new large pictures (a background, say) are still decoding on the workers: the screen keeps
// the last frame a little longer (kLongestPictureWait at most) instead of the frame waiting for
// them; a capture, and the very first frame, wait.
#include <chrono>
#include <cstdint>
#include <optional>

#include "engine/core/World.h"
#include "engine/media/DrawList.h"
#include "engine/sdl/UnchangedFrame.h"

namespace engine {

class SdlDisplay;
class SdlRenderer;
class ScreenCapture;

class RenderSystem : public WorldSystem {
public:
    RenderSystem(SdlDisplay& display, SdlRenderer& renderer, ScreenCapture& capture);

    void render(World& world) override;
    void endOfFrame(World& world) override;

    // The front end is closing: from now on this does nothing (the world may outlive it).
    void detach();
    bool attached() const { return display_ != nullptr; }
    // Render phases seen so far.
    std::uint64_t renders() const { return renders_; }
    // Frames drawn and presented so far (a still screen is not drawn again).
    std::uint64_t presents() const { return presents_; }
    // Whether the last frame was presented (it waited for the display's refresh).
    bool presentedLastFrame() const { return presentedLast_; }
    // How long the last frame's present took (0: it presented nothing), in milliseconds.
    double lastPresentMilliseconds() const { return presentMs_; }
    // The next frame is drawn whatever it holds (the window was exposed or resized).
    void redrawNextFrame() { unchanged_.forget(); }

    // What the last frame drew, for tests and the automation driver.
    const DrawList& lastDrawList() const { return list_; }

    static constexpr std::chrono::milliseconds kLongestPictureWait{250};

private:
    // True when this frame is left undrawn for its pictures.
    bool waitForPictures();

    SdlDisplay* display_;
    SdlRenderer* renderer_;
    ScreenCapture* capture_;
    DrawList list_;
    bool drawn_ = false;
    bool presentedLast_ = false;
    std::uint64_t renders_ = 0;
    std::uint64_t presents_ = 0;
    double presentMs_ = 0;
    UnchangedFrame unchanged_;
    std::optional<std::chrono::steady_clock::time_point> waitingSince_;
};

} // namespace engine
