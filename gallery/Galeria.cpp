#include "gallery/Galeria.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/PreferenceStore.h"
#include "gallery/Encaixe.h"
#include "gallery/ImagemClique.h"
#include "gallery/OrdemGaleria.h"
#include "shell/Configuracoes.h"
#include "shell/ObjetoDaCena.h"

namespace meadow {

static const engine::Registration<Galeria> registration("Galeria", [](engine::TypeBuilder<Galeria>& t) {
    t.field("PrefabFoto", &Galeria::PrefabFoto)
        .field("Vagas", &Galeria::Vagas)
        .field("Espaco", &Galeria::Espaco)
        .field("EspacoAbaixo", &Galeria::EspacoAbaixo)
        .field("InicioPrateleiraX", &Galeria::InicioPrateleiraX)
        .field("InicioPrateleiraY", &Galeria::InicioPrateleiraY)
        .field("PrefabIndicador", &Galeria::PrefabIndicador)
        .field("PaiIndicador", &Galeria::PaiIndicador)
        .field("TexturesIndicador", &Galeria::TexturesIndicador)
        .field("BtnVai", &Galeria::BtnVai)
        .field("BtnVolta", &Galeria::BtnVolta)
        .field("Pergunta", &Galeria::Pergunta)
        .field("ImagemGrandeLocal", &Galeria::ImagemGrandeLocal)
        .field("ImagemGrandeColocadoLocal", &Galeria::ImagemGrandeColocadoLocal);
    t.op("PegaArquivos", &Galeria::PegaArquivos)
        .op("TrocaPagina", &Galeria::TrocaPagina)
        .op("ClicouDel", &Galeria::ClicouDel)
        .op("ClicouDelResp", &Galeria::ClicouDelResp)
        .op("Compartilhar", &Galeria::Compartilhar);
});

std::shared_ptr<engine::Texture> Galeria::ImagemClicada;
std::string Galeria::ImagemClicadaTXT;
engine::ObjectRef Galeria::ImagemGrande;
engine::Ref<engine::RawImage> Galeria::ImagemGrandeColocado;
engine::Vec2 Galeria::LimiteImagemGrande{0, 0};

namespace {

void mostra(const engine::ObjectRef& objeto, bool ativo, const char* campo) { ObjetoDaCena::ativa(objeto, ativo, "Galeria", campo); }

engine::DataFolder pasta() { return engine::DataFolder(Configuracoes::CaminhoGaleria()); }

int paginasPara(std::size_t arquivos) {
    return static_cast<int>((arquivos + Galeria::kPorPagina - 1) / Galeria::kPorPagina);
}

} // namespace

void Galeria::start() {
    engine::PreferenceStore::current().setString("Caminho", Configuracoes::CaminhoGaleria() + "/");
    ImagemGrande = ImagemGrandeLocal;
    ImagemGrandeColocado = ImagemGrandeColocadoLocal;
    if (auto* imagem = ImagemGrandeColocado.get())
        if (auto* r = imagem->object().rect()) LimiteImagemGrande = r->sizeDelta();
}

void Galeria::onEnable() {
    pagina = 0;
    paginaAtual = 0;
    PegaArquivos();
}

void Galeria::PegaArquivos() {
    // Every one, shown or not: on enable the panel's children do not count as active yet, and the
    // marks of the last showing would pile up under the new ones.
    std::vector<engine::SceneObject*> itens;
    engine::World::current().forEachObject(true, [&](engine::SceneObject& o) {
        if (o.compareTag(TAG_ITEM) && !o.isDestroyPending()) itens.push_back(&o);
        return true;
    });
    for (engine::SceneObject* item : itens) engine::destroy(*item);
    ListaparaCarregar = maisNovasPrimeiro(Configuracoes::CaminhoGaleria(), pasta().list("*.png"));
    startSequence(CarregaPagina(++recargas_));
}

engine::Sequence Galeria::CarregaPagina(int recarga) {
    co_await engine::endOfFrame();
    // Two refreshes in one frame (a page button pressed as the panel opens) would both place a page.
    if (recarga != recargas_) co_return;
    const int total = static_cast<int>(ListaparaCarregar.size());
    if (pagina > total - 1) {
        pagina = 0;
        paginaAtual = 0;
    }
    int coluna = 0;
    int linha = 0;
    for (int i = pagina; i < total && i < pagina + kPorPagina; ++i) {
        const std::string& nome = ListaparaCarregar[static_cast<std::size_t>(i)];
        auto textura = engine::Texture::fromPngFileWithin(std::filesystem::path(Configuracoes::CaminhoGaleria()) / nome,
                                                          engine::Texture::kScreenPixels);
        if (!textura) {
            // Whatever wrote it, a file that is no picture only loses its slot.
            engine::Log::warning(engine::concat("Galeria: \"", nome, "\" não é uma imagem PNG válida; fica de fora"));
            continue;
        }
        colocaFoto(nome, textura, coluna, linha);
        if (coluna + 1 < Vagas) {
            ++coluna;
        } else {
            coluna = 0;
            --linha;
        }
    }
    const int paginas = paginasPara(ListaparaCarregar.size());
    colocaIndicadores(paginas);
    mostra(BtnVai, paginas > paginaAtual + 1, "BtnVai");
    mostra(BtnVolta, paginaAtual > 0, "BtnVolta");
}

void Galeria::colocaFoto(const std::string& nome, const std::shared_ptr<engine::Texture>& textura, int coluna, int linha) {
    if (!ObjetoDaCena::existe(PrefabFoto, "Galeria", "PrefabFoto")) return;
    engine::SceneObject& foto = engine::instantiate(*PrefabFoto, &object());
    foto.setLocalPosition(engine::Vec3(InicioPrateleiraX + Espaco * static_cast<float>(coluna),
                                       InicioPrateleiraY + EspacoAbaixo * static_cast<float>(linha), 0));
    foto.setLocalScale(engine::Vec3(1));
    auto* clique = foto.getComponent<ImagemClique>();
    auto* imagem = clique ? clique->Imagem.get() : nullptr;
    if (!imagem) {
        engine::Log::error("Galeria: PrefabFoto não tem ImagemClique com a sua imagem");
        return;
    }
    clique->url = Configuracoes::CaminhoGaleria() + "/" + nome;
    imagem->texture = engine::AssetRef<engine::Texture>(textura);
    // The picture keeps its aspect inside the frame the template gives it.
    if (auto* r = imagem->object().rect()) {
        const engine::Vec2 tamanho(static_cast<float>(textura->width()), static_cast<float>(textura->height()));
        r->setSizeDelta(tamanho * escalaQueCabe(tamanho, r->sizeDelta()));
    }
}

void Galeria::colocaIndicadores(int paginas) {
    if (paginas <= 0) return;
    // Both fields are told when both are empty.
    const bool modelo = ObjetoDaCena::existe(PrefabIndicador, "Galeria", "PrefabIndicador");
    const bool pai = ObjetoDaCena::existe(PaiIndicador, "Galeria", "PaiIndicador");
    if (!modelo || !pai) return;
    for (int i = 0; i < paginas; ++i) {
        engine::SceneObject& marca = engine::instantiate(*PrefabIndicador, PaiIndicador.get());
        marca.setLocalScale(engine::Vec3(1));
        const std::size_t qual = i == paginaAtual ? 0 : 1;
        auto* imagem = marca.getComponent<engine::RawImage>();
        if (imagem && qual < TexturesIndicador.size())
            imagem->texture = TexturesIndicador[qual];
        else
            engine::Log::error("Galeria: a marca de página não tem imagem ou falta TexturesIndicador");
    }
}

void Galeria::TrocaPagina(bool mais) {
    pagina = std::max(0, pagina + (mais ? kPorPagina : -kPorPagina));
    paginaAtual = std::max(0, paginaAtual + (mais ? 1 : -1));
    PegaArquivos();
}

void Galeria::ClicouNaImagem() {
    auto* painel = ImagemGrande.get();
    auto* imagem = ImagemGrandeColocado.get();
    if (!painel || !imagem || !ImagemClicada) {
        engine::Log::error("Galeria: não há ImagemGrande, o seu RawImage ou a imagem clicada");
        return;
    }
    painel->setActive(true);
    painel->setAsLastSibling();
    imagem->texture = engine::AssetRef<engine::Texture>(ImagemClicada);
    imagem->setNativeSize();
    // The enlarged picture fills the panel's picture area, keeping its aspect, small or huge.
    float escala = kEscalaImagemGrande;
    if (auto* r = imagem->object().rect(); r && LimiteImagemGrande.x > 0 && LimiteImagemGrande.y > 0)
        escala = escalaQueCabe(r->sizeDelta(), LimiteImagemGrande);
    imagem->object().setLocalScale(engine::Vec3(escala));
    engine::PreferenceStore::current().setString("NomeImg", ImagemClicadaTXT);
}

void Galeria::ClicouDel() { mostra(Pergunta, true, "Pergunta"); }

std::optional<std::string> Galeria::arquivoListado(const std::string& caminho) const {
    const std::filesystem::path arquivo(caminho);
    const std::string nome = arquivo.filename().string();
    const bool naPasta = arquivo.parent_path().lexically_normal() ==
                         std::filesystem::path(Configuracoes::CaminhoGaleria()).lexically_normal();
    const bool listado = std::find(ListaparaCarregar.begin(), ListaparaCarregar.end(), nome) != ListaparaCarregar.end();
    if (!naPasta || !listado || !engine::DataFolder::isSafeName(nome)) return std::nullopt;
    return nome;
}

void Galeria::ClicouDelResp(bool apg) {
    if (apg) {
        // Only a picture this gallery listed, in its own folder, is ever deleted.
        if (auto nome = arquivoListado(ImagemClicadaTXT)) {
            pasta().remove(*nome);
        } else {
            engine::Log::error(engine::concat("Galeria: \"", ImagemClicadaTXT, "\" não é uma foto da galeria; nada foi apagado"));
        }
        PegaArquivos();
        mostra(ImagemGrande, false, "ImagemGrande");
    }
    mostra(Pergunta, false, "Pergunta");
}

void Galeria::Compartilhar() {
    const std::string caminho = ImagemClicadaTXT;
    engine::Log::info("caminho " + caminho);
    if (!arquivoListado(caminho)) {
        engine::Log::error(engine::concat("Galeria: \"", caminho, "\" não é uma foto da galeria; não foi compartilhada"));
        return;
    }
    engine::Desktop::current().shareFile(caminho);
}

} // namespace meadow
