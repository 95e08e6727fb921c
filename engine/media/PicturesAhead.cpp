#include "engine/media/PicturesAhead.h"

#include "engine/media/Texture.h"
#include "engine/platform/Resources.h"

namespace engine {

PicturesAhead::PicturesAhead(const std::vector<std::string>& resourcePaths, int screenWidth, int screenHeight) {
    Texture::setShownScale(Texture::shownScaleFor(screenWidth, screenHeight));
    for (const std::string& path : resourcePaths) {
        if (auto picture = Resources::load<Texture>(path)) {
            picture->prefetch();
            pictures_.push_back(std::move(picture));
        }
    }
}

void PicturesAhead::displayOpened() {
    if (pictures_.empty() || pictures_.front()->decodedScale() == Texture::shownScale()) return;
    pictures_.clear();
    // Nothing else is loaded yet: the cache forgets them, so the scene's pictures come anew.
    Resources::releaseUnused();
}

void PicturesAhead::release() { pictures_.clear(); }

} // namespace engine
