#include "engine/sdl/TextureUploader.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/media/Texture.h"

namespace engine {
namespace {

// The format SDL's renderers draw fastest from (the software renderer's surfaces, GL's BGRA).
constexpr Uint32 kNativeFormat = SDL_PIXELFORMAT_ARGB8888;
constexpr std::size_t kKeptScratchBytes = 1u << 20;

// What a Texture's renderer cache holds for us.
struct UploadedTexture {
    SDL_Texture* texture = nullptr;
    std::weak_ptr<int> owner;  // the uploader's renderer life
    int width = 0;
    int height = 0;
    std::uint64_t refusedVersion = 0;  // the version already reported as not drawable

    UploadedTexture() = default;
    UploadedTexture(const UploadedTexture&) = delete;
    UploadedTexture& operator=(const UploadedTexture&) = delete;
    // An expired owner means the renderer has taken the SDL texture with it, so destroying it here
    // would free it twice.
    ~UploadedTexture() {
        if (texture && !owner.expired()) SDL_DestroyTexture(texture);
    }
};

} // namespace

TextureUploader::TextureUploader(SDL_Renderer* renderer) : renderer_(renderer), life_(std::make_shared<int>(0)) {
    SDL_RendererInfo info{};
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
        maxWidth_ = info.max_texture_width;
        maxHeight_ = info.max_texture_height;
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
}

TextureUploader::~TextureUploader() { rendererClosing(); }

// life_ is the lasting owner of the token, so this reset expires the weak owner in the entries
// made here. Calling it again, as the destructor does, changes nothing.
void TextureUploader::rendererClosing() { life_.reset(); }

bool TextureUploader::prefetch(const Texture& texture) const {
    if (texture.holdsPixels() || !life_) return false;
    const Texture::RendererCache& cache = texture.rendererCache();
    auto entry = std::static_pointer_cast<UploadedTexture>(cache.handle);
    const bool current = entry && entry->texture && entry->owner.lock() == life_ && cache.version == texture.version();
    if (current) return false;
    texture.prefetch();
    // The limit itself counts as large: 512x512 is 262144 pixels and can return true, while
    // 256x256 is 65536 and returns false even if it is still decoding.
    return texture.decodedPixelCount() >= kLargePicturePixels && texture.stillDecoding();
}

SDL_Texture* TextureUploader::prepare(const Texture& texture) {
    if (!life_ || !renderer_) return nullptr;
    Texture::RendererCache& cache = texture.rendererCache();
    auto entry = std::static_pointer_cast<UploadedTexture>(cache.handle);
    const bool ours = entry && !entry->owner.expired() && entry->owner.lock() == life_;
    if (ours && cache.version == texture.version() && entry->texture) return entry->texture;
    if (ours && entry->refusedVersion == texture.version()) return nullptr;
    if (!ours) {
        entry = std::make_shared<UploadedTexture>();
        entry->owner = life_;
        cache.handle = entry;
        cache.version = 0;
    }

    const Image& image = texture.image();
    const int w = image.width();
    const int h = image.height();
    auto refuse = [&](const std::string& why) -> SDL_Texture* {
        if (entry->refusedVersion != texture.version())
            Log::warning(concat("renderer: texture '", texture.name(), "' not drawn: ", why));
        entry->refusedVersion = texture.version();
        return nullptr;
    };
    if (image.empty()) return refuse("it has no pixels");
    if ((maxWidth_ > 0 && w > maxWidth_) || (maxHeight_ > 0 && h > maxHeight_))
        return refuse(concat(w, "x", h, " is larger than the renderer's ", maxWidth_, "x", maxHeight_));

    if (!entry->texture || entry->width != w || entry->height != h) {
        if (entry->texture) SDL_DestroyTexture(entry->texture);
        // The software renderer's textures are plain surfaces: streaming ones can be written
        // directly, with no shadow copy; other renderers would keep one, so they stay static.
        const int access = software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
        entry->texture = SDL_CreateTexture(renderer_, kNativeFormat, access, w, h);
        entry->width = w;
        entry->height = h;
        if (!entry->texture) return refuse(concat("cannot create it: ", SDL_GetError()));
        SDL_SetTextureBlendMode(entry->texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry->texture, SDL_ScaleModeLinear);
    }
    // Converted here, once, so drawing blends the renderer's own format and never converts;
    // pixels already in that format (a camera frame) go up as they are.
    const int pitch = static_cast<int>(image.stride());
    const std::uint8_t* pixels = image.bytes().data();
    if (texture.pixelOrder() != Texture::PixelOrder::Argb8888 && software_) {
        // Converted straight into the texture's surface: no third copy of a large picture while
        // it goes up (the decoded pixels and the texture are two already).
        void* target = nullptr;
        int targetPitch = 0;
        if (SDL_LockTexture(entry->texture, nullptr, &target, &targetPitch) != 0)
            return refuse(concat("cannot upload it: ", SDL_GetError()));
        const int converted =
            SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, pixels, pitch, kNativeFormat, target, targetPitch);
        SDL_UnlockTexture(entry->texture);
        if (converted != 0) return refuse(concat("cannot upload it: ", SDL_GetError()));
        pixels = nullptr;
    } else if (texture.pixelOrder() != Texture::PixelOrder::Argb8888) {
        native_.resize(image.bytes().size());
        if (SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, pixels, pitch, kNativeFormat, native_.data(), pitch) != 0)
            return refuse(concat("cannot upload it: ", SDL_GetError()));
        pixels = native_.data();
    }
    if (pixels && SDL_UpdateTexture(entry->texture, nullptr, pixels, pitch) != 0)
        return refuse(concat("cannot upload it: ", SDL_GetError()));
    cache.version = texture.version();
    entry->refusedVersion = 0;
    ++uploads_;
    // A large scratch buffer is not kept between uploads.
    if (native_.size() > kKeptScratchBytes) std::vector<std::uint8_t>().swap(native_);
    texture.releasePixelsAfterUpload();
    return entry->texture;
}

} // namespace engine
