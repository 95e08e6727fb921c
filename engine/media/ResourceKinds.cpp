// The resource kinds media serves ("texture", "audio"), registered with Resources so that both
// Resources::get and scene files can load them. Pictures decode when first needed, sounds on the worker threads.
#include "engine/media/AudioClip.h"
#include "engine/media/Texture.h"
#include "engine/platform/Resources.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const bool registered = [] {
    Resources::addKind(AssetKind<Texture>::name,
                       {{".png"}, [](const fs::path& file, const std::string& path) -> std::shared_ptr<void> {
                            return Texture::fromPngFileOnDemand(file, path);
                        }});
    Resources::addKind(AssetKind<AudioClip>::name,
                       {{".wav", ".ogg"}, [](const fs::path& file, const std::string&) -> std::shared_ptr<void> {
                            return AudioClip::fromFileInBackground(file);
                        }});
    return true;
}();

} // namespace
} // namespace engine
