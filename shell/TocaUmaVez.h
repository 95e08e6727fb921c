#pragma once
// Playing a clip once on the audio source of a component's own object, for the activities and
// the pixel-art game that wait for it to end.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/media/AudioClip.h"

namespace meadow {

// Plays `som` once and gives its length in seconds; 0 (with a log line naming `quem` and
// `campo`) when there is no clip or no audio source. A disabled source (music off) stays
// silent and the length still counts.
float tocaUmaVez(engine::Component& dono, const engine::AssetRef<engine::AudioClip>& som, std::string_view quem,
                 std::string_view campo);

} // namespace meadow
