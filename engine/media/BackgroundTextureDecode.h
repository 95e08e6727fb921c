#pragma once
// A PNG file decoded into a texture at a share of its sides on a worker thread (BackgroundWork),
// for a screen that shows a placeholder meanwhile: the main thread asks each frame whether it is
// ready, and on the virtual clock waits for it so every run is the same.
#include <filesystem>
#include <memory>

#include "engine/media/Texture.h"

namespace engine {

class BackgroundTextureDecode {
public:
    BackgroundTextureDecode(std::filesystem::path file, double scale);

    bool ready() const;
    void wait() const;
    // Once ready: the texture, or nullptr when the file failed (the decoder logged why).
    std::shared_ptr<Texture> texture() const;

private:
    struct Result;
    std::shared_ptr<Result> result_;  // shared with the job, which may outlive this
};

} // namespace engine
