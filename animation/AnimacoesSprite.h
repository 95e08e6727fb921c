#pragma once
// A flip-book on a raw image: the frames set in the editor, or, with BuscaImagemAutomatica, the
// number pictures of the activity on screen ("Imagens/Numeros/<n>/<n>_<i>"), fetched again on
// every enabling. One frame per TempoAnimacao; without Loop the run ends back on frame 0 and
// raises TerminouAnimacao. The frame counter survives disabling, so a re-enabled animation goes
// on from where it stopped.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/media/Texture.h"
#include "engine/ui/RawImage.h"

namespace meadow {

class AnimacoesSprite : public engine::Component {
public:
    engine::Ref<engine::RawImage> Imagem;
    std::vector<engine::AssetRef<engine::Texture>> SequenciaImg;
    int contador = 0;  // run-time: the next frame
    float TempoAnimacao = 0.1f;
    bool BuscaImagemAutomatica = false;
    std::string CaminhoPasta;  // editor labels; the path is fixed
    std::string NomeImagem;
    int NumImagens = 0;
    bool Loop = false;
    engine::Event TerminouAnimacao;
    std::vector<std::string> allfiles;  // unused, kept so scene data may carry them
    std::vector<std::string> guardaCaminho;

    void onEnable() override;
    void onDisable() override;

    // Loads NumImagens number pictures of the current activity, then starts TrocaImagem.
    void buscaImagem();
    // Shows one frame per tick until the list ends (and again, with Loop).
    engine::Sequence TrocaImagem();

    // "Imagens/Numeros/<n>/<n>_<i>" with n = activity index + 1.
    static std::string caminhoQuadro(int indiceAtividade, int quadro);

private:
    void mostra(std::size_t quadro);

    engine::SequenceId troca_ = 0;
};

} // namespace meadow
