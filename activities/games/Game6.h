#pragma once
// Lesson activity 6 (host index 5): counting. Each of eight rounds, in a shuffled order, asks for
// a number of things of one kind ("Three apples, please."); the pupil drags that kind into the
// drop area as many times. The last digit of an item's name is the record of Rodadas it answers.
// Every accepted drop leaves a half-size copy of the item in the round's container; after the
// eighth round the activity plays its final sound and ends through the host.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/media/AudioClip.h"

namespace meadow {

// One round, as the editor fills it in.
struct RodadaG6 {
    engine::ObjectRef Comida;  // the round's item; a label, nothing reads it
    engine::AssetRef<engine::AudioClip> Audio;  // the spoken prompt
    engine::ObjectRef Content;  // receives a copy of each accepted item
    int Quantidade = 0;         // accepted drops that complete the round

    static void describe(engine::RecordBuilder<RodadaG6>& r);
};

class Game6 : public engine::Component {
public:
    static constexpr int kRodadas = 8;
    static constexpr float kEscalaCopia = 0.5f;

    std::vector<RodadaG6> Rodadas;               // records 0 … 7 are played
    std::vector<engine::ObjectRef> Comidas;      // the draggable items; their places are shuffled
    engine::AssetRef<engine::AudioClip> SomEncaixe;  // an accepted drop
    engine::AssetRef<engine::AudioClip> SomAcerto;   // a completed round
    engine::AssetRef<engine::AudioClip> SomFinal;
    engine::AssetRef<engine::AudioClip> SomErro;     // a drop of another kind

    // Starts the activity each time the object becomes active.
    void onEnable() override;

    // Item Bt was released over the drop area.
    void Colidiu(engine::SceneObject* Bt);

private:
    int ContaArrastadas = 0;
    int Rodada = 0;
    std::array<int, kRodadas> SortRodada{0, 1, 2, 3, 4, 5, 6, 7};

    engine::Sequence tempo(float Time);
    engine::Sequence tocarSom(engine::AssetRef<engine::AudioClip> Audio);
    engine::Sequence tocarSomErro();
    engine::Sequence fimJogo();

    // Rodadas[SortRodada[Rodada]], or nullptr (with a log line) when the scene data has none.
    const RodadaG6* rodadaAtual() const;
    // Only the current round's container shows, so each round starts with an empty drop area.
    void mostraSoContentAtual();
    void copiaParaContent(const engine::SceneObject& Bt, const RodadaG6& rodada);
};

} // namespace meadow
