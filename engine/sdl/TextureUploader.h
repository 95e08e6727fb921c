#pragma once
// Gives each engine Texture its SDL_Texture on one renderer, uploaded the first time it is drawn
// and again whenever Texture::version() moves on. The SDL texture lives in the Texture's
// renderer cache, so it goes when the Texture goes; a renderer that is gone first has already
// freed it, and the cache entry then knows not to free it again. Pixels go up converted to
// ARGB8888 (a texture already in that order goes up as it is); a picture read from a file lets
// its own copy go once uploaded.
#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture;

class TextureUploader {
public:
    explicit TextureUploader(SDL_Renderer* renderer);
    ~TextureUploader();
    TextureUploader(const TextureUploader&) = delete;
    TextureUploader& operator=(const TextureUploader&) = delete;

    // The texture ready to draw, or nullptr (logged once per texture version) when it is empty,
    // larger than the renderer takes, or the upload failed.
    SDL_Texture* prepare(const Texture& texture);
    // Before the first prepare() of a frame: a picture that will need an upload starts decoding.
    // True while it is still decoding on a worker and is a large one (kLargePicturePixels):
    // small ones decode in a moment, and the frame may as well wait for them.
    bool prefetch(const Texture& texture) const;
    static constexpr std::uint64_t kLargePicturePixels = 512u * 512u;

    // Uploads so far (first uploads and re-uploads), for tests and the benchmark.
    int uploads() const { return uploads_; }

    // Called before the SDL renderer is destroyed: entries that still point at it stop owning
    // their SDL textures (SDL frees them with the renderer).
    void rendererClosing();

private:
    SDL_Renderer* renderer_;
    std::shared_ptr<int> life_;  // its expiry tells cache entries that the renderer is gone
    int maxWidth_ = 0;
    int maxHeight_ = 0;
    bool software_ = false;  // textures are surfaces in memory, written in place
    int uploads_ = 0;
    std::vector<std::uint8_t> native_;  // the converted pixels of one upload
};

} // namespace engine
