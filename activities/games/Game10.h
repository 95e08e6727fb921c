#pragma once
// Lesson activity 10 (host index 9): ten numbers lie shuffled on the screen and the pupil drags
// each onto the group it counts. A target's name ends in the digit of the number that belongs
// there; its first child is the picture a right drop reveals. A right drop hides the number,
// reveals that picture and speaks the number's word; a wrong one plays the error sound and the
// number goes back. After the tenth right drop the final sound plays and the host records the end.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/media/AudioClip.h"

namespace meadow {

// The activity's content, as the editor fills it in.
struct InfoG10 {
    std::vector<engine::ObjectRef> Figuras;                  // the draggable numbers
    std::vector<engine::AssetRef<engine::AudioClip>> Audio;  // the word of figure number k is Audio[k]

    static void describe(engine::RecordBuilder<InfoG10>& r);
};

class Game10 : public engine::Component {
public:
    static constexpr int kFiguras = 10;

    InfoG10 Info;
    engine::AssetRef<engine::AudioClip> SomEncaixe;  // set in the editor; nothing plays it
    engine::AssetRef<engine::AudioClip> SomErro;
    engine::AssetRef<engine::AudioClip> SomFinal;

    // Shuffles the places of the numbers and lets input in, each time the object becomes active.
    void onEnable() override;

    // The number Id was dropped; the target and the number are the host's ColisorAndObjeto.
    void Colisao(int Id);

    int contador() const { return Contador; }

private:
    int Contador = 0;  // right drops so far
    // A verdict is being spoken; a report arriving meanwhile is not judged.
    bool julgando_ = false;

    engine::Sequence TocarSom(bool Acerto, int Id, engine::ObjectRef figura, engine::ObjectRef alvo);
    engine::Sequence FimJogo();
};

} // namespace meadow
