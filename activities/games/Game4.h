#pragma once
// Lesson activity 4 (host index 3): listen and choose, in turns. Each turn speaks a prompt and
// shows a panel of picture buttons; the first NumRespostas buttons of the turn are the right
// ones, and the turn ends when every one of them has been pressed. A right button cannot be
// pressed again; a wrong one stays pressable and does not count.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/media/AudioClip.h"

namespace meadow {

// One turn, as the editor fills it in.
struct Rodada {
    int NumRespostas = 0;                      // how many of the turn's buttons are right
    engine::AssetRef<engine::AudioClip> Audio;  // the prompt
    engine::ObjectRef Box;                     // the turn's panel
    std::vector<engine::ObjectRef> Bts;        // the answers; the first NumRespostas are right

    static void describe(engine::RecordBuilder<Rodada>& r);
};

class Game4 : public engine::Component {
public:
    std::vector<Rodada> Rodadas;  // played in list order
    engine::AssetRef<engine::AudioClip> SomAcerto;
    engine::AssetRef<engine::AudioClip> SomErro;
    engine::AssetRef<engine::AudioClip> SomFinal;

    // Starts the activity each time the object becomes active.
    void onEnable() override;

    // The pupil pressed button Bts[NumObjeto] of the current turn.
    void ChamaClickObjeto(int NumObjeto);

    int contClicadas() const { return ContClicadas; }
    int contRodada() const { return ContRodada; }

private:
    int ContClicadas = 0;  // right buttons pressed in the current turn
    int ContRodada = 0;    // index of the current turn

    void ChamaRodada();
    engine::Sequence TocaSom(engine::AssetRef<engine::AudioClip> clip);
    engine::Sequence ClickObjeto(int NumObjeto);

    // The current turn, or nullptr (with a log line) once the turns are over or none is set.
    Rodada* rodadaAtual(const char* quem);
};

} // namespace meadow
