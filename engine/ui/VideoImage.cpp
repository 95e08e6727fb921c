/*
 * Compares the player's target texture with the image's own in each late update and takes it over
 * when they differ; without a player the last texture stays.
 */
#include "engine/ui/VideoImage.h"

#include "engine/core/Reflection.h"

namespace engine {

static const Registration<VideoImage> registration("VideoImage", [](TypeBuilder<VideoImage>& t) {
    t.base<RawImage>().field("player", &VideoImage::player);
});

void VideoImage::lateUpdate() {
    const VideoPlayer* p = player.get();
    if (p && p->targetTexture != texture.value) texture = AssetRef<Texture>(p->targetTexture);
}

} // namespace engine
