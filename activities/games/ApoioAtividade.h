#pragma once
// What the activities share in their dealings with the activity host:
// switching UI input, naming the prompt the repeat-sound button replays, finding a prompt's clip,
// and reading the digit at the end of an answer's name. Playing a clip is shell/TocaUmaVez.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/media/AudioClip.h"

namespace meadow {

class UteisDidaticos;

class ApoioAtividade {
public:
    // The scene's host, or nullptr (with a log line naming `quem`) when the scene has none.
    static UteisDidaticos* anfitriao(const char* quem);
    // Activates or deactivates the host's EvntSystem.
    static void entrada(bool ligada, const char* quem);
    // The repeat-sound button replays this clip from now on.
    static void defineAudioDidatico(const engine::AssetRef<engine::AudioClip>& clip);
    // Audios[k]; an empty clip (with a log line) when the scene data has no such prompt, so the
    // prompt playback still switches input back on.
    static engine::AssetRef<engine::AudioClip> audioDoPrompt(const std::vector<engine::AssetRef<engine::AudioClip>>& audios,
                                                             int k, const char* quem);
    static float duracao(const engine::AssetRef<engine::AudioClip>& clip);
    // The last character of a name read as a decimal digit; empty when it is none.
    static std::optional<int> digitoFinal(std::string_view nome);
};

} // namespace meadow
