#pragma once
// Lesson activity 2 (host index 1): pictures fall down the screen without end; the pupil drags
// the one that matches the spoken prompt into its target. Eight prompts in a shuffled order.
// A picture's name ends in <target code><any character><prompt digit>; a target's name ends in
// its code. The bottom catcher "colisorBaixo" sends a picture back to the top in its column.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/media/AudioClip.h"

namespace meadow {

class Game2 : public engine::Component {
public:
    static constexpr int kRodadas = 8;
    // World units (screen pixels on the activity canvas) a picture falls per physics step.
    static constexpr float kQuedaPorPasso = 2.0f;

    std::vector<engine::ObjectRef> Exercicios;  // the falling pictures still in play
    engine::ObjectRef PosicaoRespaw;            // its world y is where a picture re-enters
    std::vector<engine::AssetRef<engine::AudioClip>> Audios;  // prompt k is Audios[k]
    engine::AssetRef<engine::AudioClip> SomAcerto;
    engine::AssetRef<engine::AudioClip> SomErro;
    engine::AssetRef<engine::AudioClip> SomFinal;

    // Pictures fall while true; the drag component clears it while a picture is dragged.
    bool PodeDescer = true;

    void onEnable() override;
    void fixedUpdate() override;

    // Judges a drop of picture Go on the target the host holds in ColisorAndObjeto[0].
    void TestaAcerto(engine::SceneObject* Go);
    void DesligaGravidade() { PodeDescer = false; }
    void LigaGravidade() { PodeDescer = true; }


private:
    std::array<int, kRodadas> SortRodada{0, 1, 2, 3, 4, 5, 6, 7};
    int Rodada = 0;

    static void entraNaCasa(engine::SceneObject& figura, engine::SceneObject& casa);
    engine::Sequence TocarSom(engine::AssetRef<engine::AudioClip> clip);
    engine::Sequence TocarSomAcertoErro(bool SomDeAcerto);
    engine::Sequence ChamaRodada();
};

} // namespace meadow
