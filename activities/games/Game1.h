#pragma once
// Lesson activity 1 (host index 0): listen to a spoken word and pick its picture. Five prompts
// in a shuffled order; the last digit of a picture's name is the prompt it answers. A right pick
// hides the picture; after the fifth the activity plays its final sound and ends through the host.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/media/AudioClip.h"

namespace meadow {

class Game1 : public engine::Component {
public:
    static constexpr int kRodadas = 5;

    std::vector<engine::AssetRef<engine::AudioClip>> Audios;  // prompt k is Audios[k]
    std::vector<engine::ObjectRef> Objetos;                   // the answer pictures
    engine::AssetRef<engine::AudioClip> SomAcerto;
    engine::AssetRef<engine::AudioClip> SomErro;
    engine::AssetRef<engine::AudioClip> SomFinal;

    // Starts the activity each time the object becomes active.
    void onEnable() override;

    // The pupil chose Obj as the answer to the current prompt.
    void Colidiu(engine::SceneObject* Obj);


private:
    int Rodada = 0;
    std::array<int, kRodadas> SortRodada{0, 1, 2, 3, 4};

    engine::Sequence TocarSom(engine::AssetRef<engine::AudioClip> clip);
    engine::Sequence TocarSomAcertoErro(bool SomDeAcerto);
    engine::Sequence Tempo();
};

} // namespace meadow
