#pragma once
// Lesson activity 8 (host index 7): two jigsaw puzzles in a row. The pieces of the first lie
// shuffled beside its board; the pupil drags each onto its place (a piece fits the target whose
// name ends in the same character). A finished puzzle plays its sound, then the second board
// comes; when that one is finished too the activity plays its final sound and ends through the host.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/media/AudioClip.h"

namespace meadow {

// One puzzle: its board, shown while it is played, and its pieces.
struct QuebraCabecaG8 {
    engine::ObjectRef Box;
    std::vector<engine::ObjectRef> pecas;

    static void describe(engine::RecordBuilder<QuebraCabecaG8>& r);
};

class Game8 : public engine::Component {
public:
    std::vector<QuebraCabecaG8> ListaQuebraCabecas;  // the two puzzles, played in list order
    std::vector<engine::AssetRef<engine::AudioClip>> Audios;  // played on request by TocaSomPeca
    engine::AssetRef<engine::AudioClip> SomEncaixe;  // a piece fitted
    engine::AssetRef<engine::AudioClip> SomAcerto;   // a puzzle completed
    engine::AssetRef<engine::AudioClip> SomErro;     // kept for the editor: a wrong drop is silent
    engine::AssetRef<engine::AudioClip> SomFinal;
    // Sibling place of the piece being dragged, kept by ArrastarSoltar (GuardarIndexChild).
    int IndexPeca = 0;

    // Starts the first puzzle each time the object becomes active.
    void onEnable() override;

    // Judges the drop the host holds in ColisorAndObjeto (target, piece).
    void Colisao();
    // Stops what the activity's audio source plays and plays Audios[IndexSom].
    void TocaSomPeca(int IndexSom);

    int rodada() const { return Rodada; }
    int encaixadas() const { return Encaixadas; }

private:
    int Rodada = 0;      // index of the current puzzle
    int Encaixadas = 0;  // pieces fitted in the current puzzle
    bool SegundaParte = false;

    engine::Sequence TocarAudio(engine::AssetRef<engine::AudioClip> Audio);
    // The puzzle Rodada, or nullptr (with a log line) when the scene data has none.
    const QuebraCabecaG8* atual(const char* quem) const;
};

} // namespace meadow
