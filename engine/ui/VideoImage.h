#pragma once
// A raw image that shows what a video player renders: its texture follows the player's target
// texture, which the player makes when it is prepared.
#include "engine/media/VideoPlayer.h"
#include "engine/ui/RawImage.h"

namespace engine {

class VideoImage : public RawImage {
public:
    Ref<VideoPlayer> player;

    void lateUpdate() override;
};

} // namespace engine
