#pragma once
// A PNG file decoded into a texture at a share of its sides on a worker thread (BackgroundWork),
// for a screen that shows a placeholder meanwhile: the main thread asks each frame whether it is
// ready, and on the virtual clock waits for it so every run is the same.
//
// Work done ahead (a screen's pictures before it opens) starts WhenIdle; whoever then needs it
// hurries it, so it runs at once on a free worker unless it has begun.
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/media/Image.h"
#include "engine/media/Texture.h"

namespace engine {

class BackgroundTextureDecode {
public:
    enum class Priority { Now, WhenIdle };

    BackgroundTextureDecode(std::filesystem::path file, double scale, Priority priority = Priority::Now);
    // The texture the file would give, made from the picture just written to it: no read.
    BackgroundTextureDecode(std::shared_ptr<const Image> written, std::filesystem::path file, double scale,
                            Priority priority);
    // Whatever `make` gives (on a worker; it must own what it touches).
    BackgroundTextureDecode(std::function<std::shared_ptr<Texture>()> make, Priority priority);

    bool ready() const;
    // Hurries it first.
    void wait() const;
    // Needed now: one that has not begun runs next, ahead of other work.
    void hurry() const;
    // Once ready: the texture, or nullptr when the file failed (the decoder logged why).
    std::shared_ptr<Texture> texture() const;

private:
    struct Result;
    static void queue(const std::shared_ptr<Result>& result, Priority priority);
    std::shared_ptr<Result> result_;  // shared with the jobs, which may outlive this
};

} // namespace engine
