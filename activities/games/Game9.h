#pragma once
// Lesson activity 9 (host index 8): three pictures to complete. Six loose pieces of a picture lie
// shuffled beside six slots; a piece dropped on the slot of the same name shows there and fades
// from the loose pile. Six placed pieces complete the picture: its sound plays and the first
// picture not yet completed is set up. A menu shows which pictures are done and lets the pupil
// pick any of them. The activity ends when each of the three has been completed once.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/media/AudioClip.h"
#include "engine/media/Texture.h"

namespace meadow {

// One picture: its sound, its pieces in slot order, and its two menu button faces.
struct InfoGame9 {
    std::string StrRodada;  // editor label
    engine::AssetRef<engine::AudioClip> Audio;
    std::vector<engine::AssetRef<engine::Texture>> Pecas;
    engine::AssetRef<engine::Texture> ImgCompleta;
    engine::AssetRef<engine::Texture> ImgIncompleta;

    static void describe(engine::RecordBuilder<InfoGame9>& r);
};

class Game9 : public engine::Component {
public:
    static constexpr int kFiguras = 3;
    // An empty slot shows its piece faded, as a guide; the piece shows whole when it fits.
    static constexpr float kAlphaVazio = 0.35f;

    std::vector<InfoGame9> Lista;  // the three pictures
    engine::ObjectRef MenuQuebraCabeca;
    std::vector<engine::ObjectRef> BotoesMenu;  // one per picture, each with an Image
    engine::AssetRef<engine::AudioClip> SomEncaixe;
    engine::AssetRef<engine::AudioClip> SomFinal;
    std::vector<engine::ObjectRef> BoxObjetos;    // the loose pieces, each with a RawImage
    std::vector<engine::ObjectRef> BoxColisores;  // the slots, each with a RawImage; slot i is named as piece i

    // Sets up the first picture once, before the first update.
    void start() override;

    // Judges the drop the host holds in ColisorAndObjeto (slot, piece).
    void Colisao();
    // Shows the picture menu when hidden and hides it when shown.
    void Menu();
    // Menu button of picture Id.
    void EscolheAtividade(int Id);
    void VerificaId();
    void ProxRodada();
    void VerificarBotoesMenu();

    int contador() const { return Contador; }
    int idImagem() const { return IdImagem; }
    int rodada() const { return Rodada; }
    const std::array<std::string, kFiguras>& verificaJogos() const { return VerificaJogos; }

private:
    int Contador = 0;  // pieces placed in the current picture
    int IdImagem = 0;  // the current picture
    int Rodada = 0;    // pictures completed for the first time
    std::array<std::string, kFiguras> VerificaJogos{"0", "0", "0"};

    engine::Sequence TocarAudio(engine::AssetRef<engine::AudioClip> Audio);
    const InfoGame9* figura(int i, const char* quem) const;
};

} // namespace meadow
