#pragma once
// Lesson activity 3 (host index 2): two picture puzzles, played in order. The pupil drags the
// pieces of a picture onto their places on the board; when every piece of the first is in, the
// app says the picture's word and the second puzzle follows; the activity ends after the second.
// A piece belongs on the place whose name ends in the same character as its own.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/media/AudioClip.h"

namespace meadow {

// One puzzle, as the editor fills it in.
struct QuebraCabeca {
    engine::AssetRef<engine::AudioClip> Audio;  // the word said when the puzzle is complete
    engine::ObjectRef Box;                      // the board with its pieces; shown while played
    std::vector<engine::ObjectRef> Pecas;       // the pieces, each with ArrastarSoltar and an Image

    static void describe(engine::RecordBuilder<QuebraCabeca>& r);
};

class Game3 : public engine::Component {
public:
    static constexpr int kQuebraCabecas = 2;
    // Taps where a piece's picture is more transparent than this do not grab it.
    static constexpr float kAlfaMinimoToque = 0.1f;

    std::vector<QuebraCabeca> ListaQuebraCabecas;  // the two puzzles, played in order
    engine::AssetRef<engine::AudioClip> SomEncaixe;
    engine::AssetRef<engine::AudioClip> SomErro;
    engine::AssetRef<engine::AudioClip> SomFinal;

    // Starts the activity each time the object becomes active.
    void onEnable() override;

    // Judges the drop the host holds in ColisorAndObjeto: [0] the place, [1] the piece.
    void Colisao();

    int rodada() const { return Rodada; }
    int encaixadas() const { return Encaixadas; }

private:
    int Rodada = 0;          // the puzzle being played: 0, 1; 2 after the second
    int Encaixadas = 0;      // pieces placed in the current puzzle
    bool SegundaParte = false;

    engine::Sequence TocarAudio(engine::AssetRef<engine::AudioClip> Audio);

    // ListaQuebraCabecas[i], or nullptr with a log line when the scene data has no such puzzle.
    const QuebraCabeca* quebraCabeca(int i, const char* quem) const;
    // Whether the object is one of the pieces of the puzzle being played.
    bool pecaDaRodada(const engine::SceneObject& peca) const;
};

} // namespace meadow
