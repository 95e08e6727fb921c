#pragma once
// One shared sound channel: the audio source of the Som component that started last.
#include <string>

#include "engine/core/Component.h"
#include "engine/media/AudioSource.h"

namespace meadow {

class Som : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audioSource;
    static engine::Ref<engine::AudioSource> audioSourceEstatico;

    void start() override;
    // Plays the clip at a resource path on the shared channel, from the start.
    static void TocaSomResource(const std::string& audio);
};

} // namespace meadow
