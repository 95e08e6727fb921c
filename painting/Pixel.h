#pragma once
// The pixel-art game: the pupil picks one of thirteen pictures (unlocked by the lessons and the AR
// activities), picks a numbered colour and taps the cells of that number. When every numbered
// cell is painted the picture counts as completed in "atvPixelCompletas" for the pupil.
// The picture table is the PixelData on the same object.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/media/AudioClip.h"
#include "engine/media/Texture.h"
#include "engine/ui/Text.h"
#include "painting/PixelData.h"

namespace meadow {

class Pixel : public engine::Component {
public:
    engine::ObjectRef EvntSystem;                // inactive: no input reaches the UI
    engine::ObjectRef BoxEscolheJogo;            // the picture-choice panel
    engine::ObjectRef BoxDesenhosRA;             // pop-up of the AR-unlocked choice buttons
    std::vector<engine::ObjectRef> BtsEscolhaJogo;    // one per lesson index (0 to 9)
    std::vector<engine::ObjectRef> BtsEscolhaJogoRA;  // entry i: AR lesson index i (empty: no picture)
    engine::ObjectRef ContentPixel;              // parent of the cells; its grandparent scrolls
    engine::ObjectRef PrefabPixel;               // cell template
    engine::ObjectRef ContentCores;              // parent of the palette buttons
    engine::ObjectRef PrefabCor;                 // palette button template
    engine::ObjectRef Selecao;                   // marker over the selected colour
    engine::ObjectRef Loading;                   // overlay; its first child shows the frames
    std::vector<engine::AssetRef<engine::Texture>> ImagensLoad;  // 4 frames
    engine::ObjectRef Load;                      // loading screen that leaves the game
    engine::ObjectRef BoxScore;                  // shown on completion
    engine::AssetRef<engine::AudioClip> SomFinal;
    engine::AssetRef<engine::AudioClip> SomDeErro;
    // Says what unlocks a locked picture when it is tapped; may be empty.
    engine::Ref<engine::Text> TxtTrancado;

    void start() override;

    void EscolheJogo(int Id);
    void GerenciaBoxRA();
    void GerenciaEscala(bool Aumenta);
    void FinalizaOuVolta();
    void SairJogoPixel();

    void SelecionaCor(engine::SceneObject* CorClicada);
    void PintaPixel(engine::SceneObject* PixelClicado);

    // Run-time state, readable for tests.
    int numJogo() const { return NumJogo; }
    int totalPixelsDesenho() const { return TotalPixelsDesenho; }
    int pixelsPintados() const { return PixelsPintados; }
    int corSelecionada() const { return CorSelecionada; }
    bool podeClicarRA() const { return PodeClicarRA; }

private:
    void CarregaJogo();
    void InstanciaPixels();
    void InstanciaCores();
    engine::Sequence TocaSomEChecaFim(bool acerto);
    engine::Sequence TempoPrimeiraSelecaoCor();
    engine::Sequence TempoDesligaSCroll(bool Liga);
    engine::Sequence AnimaLoad();

    void entrada(bool ligada);
    // A locked choice shows a lock and answers a tap with the error sound and what unlocks it.
    void tranca(engine::SceneObject& botao, std::string aviso);
    void AvisaTrancado(const std::string& aviso);
    engine::Sequence EscondeAviso(int aviso);
    const Figura* figura() const;

    bool ApareceBoxRA = true;
    bool PodeClicarRA = true;
    std::string RecebePlayerPrefJogosDisponiveis;
    std::string RecebePlayerPrefJogosDisponiveisRA;
    std::string RecebePlayerPrefJogosCompletos;
    std::vector<std::string> JogosDisponiveis;
    std::vector<std::string> JogosDisponiveisRA;
    std::vector<std::string> JogosCompletos;
    int NumJogo = -1;
    int TotalPixelsDesenho = 0;
    int PixelsPintados = 0;
    int CorSelecionada = 0;
    int NumImagemLoad = 0;
    engine::ObjectRef PrimeiroBt;
    bool TiraLoad = false;
    int avisos_ = 0;  // a newer hint keeps the older one's timer from hiding it
};

} // namespace meadow
