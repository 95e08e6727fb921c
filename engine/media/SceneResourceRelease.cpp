// Lets the pictures and sounds of a closed scene go: once a scene has closed and the next frame
// has been drawn without it, the resource cache forgets what nobody holds any more. What the
// scenes still open (or one loading) use stays cached and is shared as before.
//
// One background of the closed scenes (the largest decoded picture nobody holds, within one
// screen's pixels at the shown scale) stays for one scene more, so a scene that comes back to it
// after one without it does not decode it again: the opening's FundoAbertura across its movie, on
// to the menus. It goes at the next close unless a scene took it again.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/media/Texture.h"
#include "engine/platform/Resources.h"

namespace engine {
namespace {

// Pictures from this size on count as backgrounds (as the renderer counts large pictures).
constexpr std::uint64_t kBackgroundPixels = 512u * 512u;

std::uint64_t screenPixelsAtShownScale() {
    const double s = Texture::shownScale();
    return static_cast<std::uint64_t>(std::ceil(Texture::kReferenceWidth * s) + 1) *
           static_cast<std::uint64_t>(std::ceil(Texture::kReferenceHeight * s) + 1);
}

bool decoded(const Texture& t) { return t.holdsPixels() || t.rendererCache().handle; }

class SceneResourceRelease : public WorldSystem {
public:
    // At update, the frame drawn since the close no longer holds the closed scene's pictures.
    void update(World& world) override {
        if (world.scenesClosed() == seen_) return;
        seen_ = world.scenesClosed();
        // Kept at the last close: held again by a scene now, or let go below.
        auto lastKept = std::exchange(kept_, nullptr);
        const std::uint64_t budget = screenPixelsAtShownScale();
        std::uint64_t largest = 0;
        for (auto& resource : Resources::unused("texture")) {
            auto texture = std::static_pointer_cast<Texture>(resource);
            const std::uint64_t pixels = texture->decodedPixelCount();
            if (pixels >= kBackgroundPixels && pixels <= budget && pixels > largest && decoded(*texture)) {
                largest = pixels;
                kept_ = std::move(texture);
            }
        }
        lastKept.reset();
        Resources::releaseUnused();
    }

private:
    std::uint64_t seen_ = 0;
    std::shared_ptr<Texture> kept_;
};

const WorldSystemRegistration<SceneResourceRelease> registration;

} // namespace
} // namespace engine
