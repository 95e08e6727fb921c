#pragma once
// The gallery panel of the main menu: the pictures saved in the gallery folder (paintings and
// selfies, any "*.png" there), newest first, as thumbnails on shelf rows, six per page, with page
// marks and next/previous buttons. A tapped thumbnail is enlarged to fill the picture area; the
// enlarged picture can be deleted after a confirmation or shared through the platform's share
// sheet. Each showing of the panel starts again on page 0 with a fresh listing of the folder.
//
// Pages count only the pictures that can be shown: a file whose header is refused, or that fails
// while it is decoded, keeps no slot. Thumbnails are decoded on worker threads at the size they are
// shown at (an empty frame stands in meanwhile), the enlarged picture at the size of the screen.
// The first page's thumbnails can be decoded ahead, while the menu is idle (PreparaPrimeiraPagina),
// into the thumbnails kept for the run (CacheMiniaturas), so the page shows in the frame of the tap.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/media/BackgroundTextureDecode.h"
#include "engine/media/Texture.h"
#include "engine/ui/RawImage.h"
#include "gallery/CacheMiniaturas.h"
#include "gallery/Encaixe.h"
#include "gallery/PastaGaleria.h"

namespace meadow {

class Galeria : public engine::Component {
public:
    static constexpr int kPorPagina = PaginasGaleria::kPorPagina;
    static constexpr const char* TAG_ITEM = "ItemGaleria";  // thumbnails and page marks carry it
    // Only when the scene gives no picture area to fill.
    static constexpr float kEscalaImagemGrande = 0.4f;

    engine::ObjectRef PrefabFoto;  // template: raw image, button to ImagemClique.clicouEmMim, tag ItemGaleria
    int Vagas = 3;                 // thumbnails per shelf row
    float Espaco = 100;            // between thumbnails of a row
    float EspacoAbaixo = 100;      // between rows, downwards
    float InicioPrateleiraX = 200;
    float InicioPrateleiraY = 200;
    engine::ObjectRef PrefabIndicador;  // template: a raw image, tag ItemGaleria
    engine::ObjectRef PaiIndicador;
    std::vector<engine::AssetRef<engine::Texture>> TexturesIndicador;  // [0] page on screen, [1] other pages
    engine::ObjectRef BtnVai;
    engine::ObjectRef BtnVolta;
    engine::ObjectRef Pergunta;           // delete confirmation
    engine::ObjectRef ImagemGrandeLocal;  // the enlarged-picture panel "ImagemGrande"
    engine::Ref<engine::RawImage> ImagemGrandeColocadoLocal;

    // One enlarged picture at a time, whichever gallery started last.
    static std::shared_ptr<engine::Texture> ImagemClicada;
    static std::string ImagemClicadaTXT;
    static engine::ObjectRef ImagemGrande;
    static engine::Ref<engine::RawImage> ImagemGrandeColocado;
    // The size the enlarged picture has in the scene: the most it may take on the screen.
    static engine::Vec2 LimiteImagemGrande;

    void start() override;
    void onEnable() override;
    void onDisable() override;

    void PegaArquivos();
    void TrocaPagina(bool mais);
    static void ClicouNaImagem();
    void ClicouDel();
    void ClicouDelResp(bool apg);
    void Compartilhar();
    // The first page's thumbnails decoded ahead, on a worker while nothing else is waiting.
    void PreparaPrimeiraPagina();

    int paginaNaTela() const { return paginas_.atual; }
    const std::vector<std::string>& arquivos() const { return ListaparaCarregar; }

private:
    // A listed file whose header promises a picture.
    using Mostravel = PastaGaleria::Foto;
    // A thumbnail on the page: its picture still decoding until `decodificacao` is gone.
    struct Vaga {
        std::string nome;
        engine::ObjectRef foto;
        double escala = 1;  // the share of its sides it is decoded at
        std::shared_ptr<engine::BackgroundTextureDecode> decodificacao;
    };

    PaginasGaleria paginas_;
    std::vector<std::string> ListaparaCarregar;
    std::vector<Mostravel> mostraveis_;
    std::vector<Vaga> vagas_;
    PastaGaleria pasta_;
    int recargas_ = 0;    // a newer refresh makes a pending one stand down

    engine::Sequence CarregaPagina(int recarga);
    void montaPagina();
    std::optional<Vaga> novaVaga(const Mostravel& m);
    // The frame a copy of PrefabFoto would give its picture under this object, without a copy.
    std::optional<Moldura> molduraDoModelo() const;
    bool decodificando() const;
    void recebeProntas();
    static void poeFoto(const Vaga& vaga, std::shared_ptr<engine::Texture> textura);
    void colocaIndicadores(int paginas);
    // The file name of `caminho` when it is a file of the gallery folder that this gallery listed.
    std::optional<std::string> arquivoListado(const std::string& caminho) const;
    static engine::Sequence AmpliaNaTela(std::shared_ptr<engine::BackgroundTextureDecode> decodificacao,
                                         std::string caminho);
};

} // namespace meadow
