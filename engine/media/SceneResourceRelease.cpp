// Lets the pictures and sounds of a closed scene go: once a scene has closed and the next frame
// has been drawn without it, the resource cache forgets what nobody holds any more. What the
// scenes still open (or one loading) use stays cached and is shared as before.
#include "engine/core/World.h"
#include "engine/platform/Resources.h"

namespace engine {
namespace {

class SceneResourceRelease : public WorldSystem {
public:
    // At update, the frame drawn since the close no longer holds the closed scene's pictures.
    void update(World& world) override {
        if (world.scenesClosed() == seen_) return;
        seen_ = world.scenesClosed();
        Resources::releaseUnused();
    }

private:
    std::uint64_t seen_ = 0;
};

const WorldSystemRegistration<SceneResourceRelease> registration;

} // namespace
} // namespace engine
