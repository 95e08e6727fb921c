#pragma once
// Lesson activity 5 (host index 4): sorting in two parts. Seven pictures lie on the screen; a tap
// on one says its word, and each is dragged onto the one of five targets it belongs to. When all
// seven are placed, the same seven picture objects come back with new pictures and a new
// assignment of targets; the activity ends after the second part. A target's code is the last
// character of its name; the scene binds picture n's tap and drop to ChamaAudio(n), Colisao(n).
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/media/AudioClip.h"
#include "engine/media/Texture.h"

namespace meadow {

// The picture objects and their pictures for the second part.
struct InfoG5 {
    // The seven pictures; each has a raw image, a drag component and a tap event.
    std::vector<engine::ObjectRef> Figuras;
    // The second part's picture of each picture object, in the order of Figuras.
    std::vector<engine::AssetRef<engine::Texture>> Imagens2Parte;

    static void describe(engine::RecordBuilder<InfoG5>& r);
};

// The words of one picture: Audio[0] in the first part, Audio[1] in the second.
struct AudiosRodadas {
    std::vector<engine::AssetRef<engine::AudioClip>> Audio;

    static void describe(engine::RecordBuilder<AudiosRodadas>& r);
};

class Game5 : public engine::Component {
public:
    static constexpr int kFiguras = 7;
    static constexpr int kPartes = 2;

    InfoG5 Info;
    std::vector<AudiosRodadas> Audios;  // the words, by picture number
    engine::AssetRef<engine::AudioClip> SomEncaixe;
    engine::AssetRef<engine::AudioClip> SomErro;
    engine::AssetRef<engine::AudioClip> SomFinal;

    // Starts the activity each time the object becomes active.
    void onEnable() override;

    // Tap on picture Id: says its word in the current part.
    void ChamaAudio(int Id);
    // Drop of picture Id: judged against the target the host holds in ColisorAndObjeto[0].
    void Colisao(int Id);

    int parte() const { return Parte; }
    int contador() const { return Contador; }
    // The target code of picture n in part p (-1 outside the table).
    static int codigoAlvo(int n, int p);

private:
    // Ids[n][p]: the target code of picture n in part p.
    static constexpr std::array<std::array<int, kPartes>, kFiguras> Ids{{
        {0, 0},
        {0, 1},
        {1, 2},
        {1, 2},
        {2, 3},
        {3, 4},
        {4, 4},
    }};

    int Parte = 0;
    int Contador = 0;

    engine::Sequence tocarAudioFigura(engine::AssetRef<engine::AudioClip> clip);
    engine::Sequence TocarSom(bool Acerto, engine::ObjectRef figura);
    void fimDaParte();
};

} // namespace meadow
