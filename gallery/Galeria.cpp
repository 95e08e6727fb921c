#include "gallery/Galeria.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "gallery/Encaixe.h"
#include "gallery/ImagemClique.h"
#include "gallery/MiniaturasSalvas.h"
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

// These belong to the class, not to one gallery: start points the panel references at its own
// scene's objects, and ImagemClicadaTXT is the full path that enlarging, deleting and sharing act
// on.
std::shared_ptr<engine::Texture> Galeria::ImagemClicada;
std::string Galeria::ImagemClicadaTXT;
engine::ObjectRef Galeria::ImagemGrande;
engine::Ref<engine::RawImage> Galeria::ImagemGrandeColocado;
// The area the enlarged picture may fill, measured in start. While either side is zero,
// ClicouNaImagem falls back to kEscalaImagemGrande.
engine::Vec2 Galeria::LimiteImagemGrande{0, 0};

namespace {

void mostra(const engine::ObjectRef& objeto, bool ativo, const char* campo) { ObjetoDaCena::ativa(objeto, ativo, "Galeria", campo); }

engine::DataFolder pasta() { return engine::DataFolder(Configuracoes::CaminhoGaleria()); }

} // namespace

void Galeria::start() {
    engine::PreferenceStore::current().setString("Caminho", Configuracoes::CaminhoGaleria() + "/");
    ImagemGrande = ImagemGrandeLocal;
    ImagemGrandeColocado = ImagemGrandeColocadoLocal;
    // The area is read here because ClicouNaImagem later calls setNativeSize on this same image,
    // after which sizeDelta is the picture's size and no longer the room it has.
    if (auto* imagem = ImagemGrandeColocado.get())
        if (auto* r = imagem->object().rect()) LimiteImagemGrande = r->sizeDelta();
}

void Galeria::onEnable() {
    paginas_ = {};
    PegaArquivos();
}

// Closed, the gallery keeps only the thumbnails its next opening shows first, not three pages'
// worth for every other screen; its other pages decode again from their small copies.
void Galeria::onDisable() {
    std::vector<std::string> primeiras;
    for (const auto& foto : pasta_.mostraveis(Configuracoes::CaminhoGaleria(),
                                              PastaGaleria::lista(Configuracoes::CaminhoGaleria()), kPorPagina, false))
        primeiras.push_back(Configuracoes::CaminhoGaleria() + "/" + foto.nome);
    CacheMiniaturas::daGaleria().guardaSo(primeiras);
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
    vagas_.clear();
    ListaparaCarregar = PastaGaleria::lista(Configuracoes::CaminhoGaleria());
    startSequence(CarregaPagina(++recargas_));
}

engine::Sequence Galeria::CarregaPagina(int recarga) {
    co_await engine::endOfFrame();
    // Two refreshes in one frame (a page button pressed as the panel opens) would both place a page.
    if (recarga != recargas_) co_return;
    mostraveis_ = pasta_.mostraveis(Configuracoes::CaminhoGaleria(), ListaparaCarregar, ListaparaCarregar.size(), true);
    montaPagina();
    // On the virtual clock the page is whole in this frame, as every run must be the same; its
    // pictures still decode side by side on the worker threads.
    const bool espera = world() && world()->waitsForBackgroundWork();
    while (decodificando()) {
        if (espera) {
            for (const Vaga& v : vagas_)
                if (v.decodificacao) v.decodificacao->wait();
        } else {
            co_await engine::nextFrame();
            if (recarga != recargas_) co_return;
        }
        recebeProntas();
    }
}

void Galeria::montaPagina() {
    const int total = static_cast<int>(mostraveis_.size());
    paginas_.cabe(mostraveis_.size());
    // A thumbnail already on the page keeps its object and its picture; it may only move.
    std::vector<Vaga> novas;
    for (int i = paginas_.primeira; i < total && i < paginas_.primeira + kPorPagina; ++i) {
        const Mostravel& m = mostraveis_[static_cast<std::size_t>(i)];
        auto ja = std::find_if(vagas_.begin(), vagas_.end(), [&](const Vaga& v) { return v.nome == m.nome && v.foto; });
        if (ja != vagas_.end())
            novas.push_back(std::exchange(*ja, Vaga{}));
        else if (auto v = novaVaga(m))
            novas.push_back(std::move(*v));
    }
    for (const Vaga& v : vagas_)
        if (auto* foto = v.foto.get()) engine::destroy(*foto);
    vagas_ = std::move(novas);

    int coluna = 0;
    int linha = 0;
    for (const Vaga& v : vagas_) {
        if (auto* foto = v.foto.get())
            foto->setLocalPosition(engine::Vec3(InicioPrateleiraX + Espaco * static_cast<float>(coluna),
                                                InicioPrateleiraY + EspacoAbaixo * static_cast<float>(linha), 0));
        if (coluna + 1 < Vagas) {
            ++coluna;
        } else {
            coluna = 0;
            --linha;
        }
    }
    colocaIndicadores(PaginasGaleria::quantas(mostraveis_.size()));
    mostra(BtnVai, paginas_.temSeguinte(mostraveis_.size()), "BtnVai");
    mostra(BtnVolta, paginas_.temAnterior(), "BtnVolta");
}

std::optional<Galeria::Vaga> Galeria::novaVaga(const Mostravel& m) {
    if (!ObjetoDaCena::existe(PrefabFoto, "Galeria", "PrefabFoto")) return std::nullopt;
    engine::SceneObject& foto = engine::instantiate(*PrefabFoto, &object());
    foto.setLocalScale(engine::Vec3(1));
    Vaga vaga{m.nome, engine::ObjectRef(&foto)};
    auto* clique = foto.getComponent<ImagemClique>();
    auto* imagem = clique ? clique->Imagem.get() : nullptr;
    if (!imagem) {
        engine::Log::error("Galeria: PrefabFoto não tem ImagemClique com a sua imagem");
        return vaga;
    }
    clique->url = Configuracoes::CaminhoGaleria() + "/" + m.nome;
    // The picture keeps its aspect inside the frame the template gives it, and is decoded for
    // that frame's pixels on the screen.
    Moldura moldura{engine::Vec2(0, 0), engine::Vec2(0, 0)};
    if (auto* r = imagem->object().rect()) {
        const engine::Vec3 escala = imagem->object().lossyScale();
        moldura = {r->sizeDelta(), engine::Vec2(std::abs(escala.x), std::abs(escala.y))};
        r->setSizeDelta(tamanhoNaMoldura(moldura, m.tamanho));
        CacheMiniaturas::daGaleria().lembraMoldura(moldura);
    }
    vaga.escala = escalaDaMiniatura(moldura, m.tamanho);
    auto guardada = CacheMiniaturas::daGaleria().procura(clique->url, vaga.escala);
    if (guardada && guardada->ready() && guardada->texture()) {
        poeFoto(vaga, guardada->texture());
        return vaga;
    }
    // Until its picture comes the frame stands empty and cannot be tapped.
    imagem->setEnabled(false);
    if (auto* botao = foto.getComponent<engine::Button>()) botao->setInteractable(false);
    if (guardada) {
        // Decoded ahead and not done yet: now it is wanted.
        guardada->hurry();
        vaga.decodificacao = std::move(guardada);
    } else {
        vaga.decodificacao = MiniaturasSalvas::decodifica(clique->url, m.tamanho, vaga.escala);
        CacheMiniaturas::daGaleria().guarda(clique->url, vaga.escala, vaga.decodificacao);
    }
    return vaga;
}

// Works out from the template alone the frame that novaVaga will measure on a copy, so the scales,
// and with them the cache keys, can agree before anything is instantiated. Gives nothing when the
// template has no image or the image does not sit under it.
std::optional<Moldura> Galeria::molduraDoModelo() const {
    const engine::SceneObject* modelo = PrefabFoto.get();
    const auto* clique = modelo ? modelo->getComponent<ImagemClique>() : nullptr;
    const auto* imagem = clique ? clique->Imagem.get() : nullptr;
    if (!imagem) return std::nullopt;
    // A copy's root is placed under this object at scale 1; the scales under it come along.
    std::vector<const engine::SceneObject*> cadeia;
    const engine::SceneObject* o = &imagem->object();
    for (; o && o != modelo; o = o->parent()) cadeia.push_back(o);
    if (o != modelo) return std::nullopt;
    engine::Vec3 escala = object().lossyScale();
    // The template's own scale is not in the chain. With this object at 2, a holder at 0.5 and the
    // image at 1, the result is 1.
    for (auto i = cadeia.rbegin(); i != cadeia.rend(); ++i) escala = escala * (*i)->localScale();
    const auto* r = imagem->object().rect();
    if (!r) return Moldura{engine::Vec2(0, 0), engine::Vec2(0, 0)};
    return Moldura{r->sizeDelta(), engine::Vec2(std::abs(escala.x), std::abs(escala.y))};
}

void Galeria::PreparaPrimeiraPagina() {
    const std::optional<Moldura> moldura = molduraDoModelo();
    if (!moldura) return;
    CacheMiniaturas& cache = CacheMiniaturas::daGaleria();
    if (moldura->caixa.x > 0) cache.lembraMoldura(*moldura);
    // A refused header is told when the page shows.
    const auto primeiras = pasta_.mostraveis(Configuracoes::CaminhoGaleria(), PastaGaleria::lista(Configuracoes::CaminhoGaleria()),
                                             kPorPagina, false);
    for (const auto& [nome, tamanho] : primeiras) {
        const double escala = escalaDaMiniatura(*moldura, tamanho);
        const std::string caminho = Configuracoes::CaminhoGaleria() + "/" + nome;
        if (cache.procura(caminho, escala)) continue;
        cache.guarda(caminho, escala,
                     MiniaturasSalvas::decodifica(caminho, tamanho, escala, engine::BackgroundTextureDecode::Priority::WhenIdle));
    }
}

// Completes a slot: sets the texture, then enables the image and the button that novaVaga had
// switched off. If the object or its image is gone by now, nothing happens.
void Galeria::poeFoto(const Vaga& vaga, std::shared_ptr<engine::Texture> textura) {
    auto* foto = vaga.foto.get();
    auto* clique = foto ? foto->getComponent<ImagemClique>() : nullptr;
    auto* imagem = clique ? clique->Imagem.get() : nullptr;
    if (!imagem) return;
    imagem->texture = engine::AssetRef<engine::Texture>(std::move(textura));
    imagem->setEnabled(true);
    if (auto* botao = foto->getComponent<engine::Button>()) botao->setInteractable(true);
}

bool Galeria::decodificando() const {
    // A slot holds its decoding only until recebeProntas collects it, so a null pointer means
    // there is nothing left to wait for.
    return std::any_of(vagas_.begin(), vagas_.end(), [](const Vaga& v) { return v.decodificacao != nullptr; });
}

void Galeria::recebeProntas() {
    bool faltou = false;
    for (Vaga& v : vagas_) {
        if (!v.decodificacao || !v.decodificacao->ready()) continue;
        std::shared_ptr<engine::Texture> textura = v.decodificacao->texture();
        v.decodificacao.reset();
        if (!textura) {
            // Its header was fine, its rows are not: it leaves the pages and the next takes its slot.
            CacheMiniaturas::daGaleria().esquece(Configuracoes::CaminhoGaleria() + "/" + v.nome);
            pasta_.quebrou(Configuracoes::CaminhoGaleria(), v.nome);
            std::erase_if(mostraveis_, [&](const Mostravel& m) { return m.nome == v.nome; });
            faltou = true;
            continue;
        }
        poeFoto(v, std::move(textura));
    }
    if (faltou) montaPagina();
}

void Galeria::colocaIndicadores(int paginas) {
    // A refill after a picture dropped out counts the pages again.
    if (auto* pai = PaiIndicador.get()) {
        std::vector<engine::SceneObject*> antigas;
        for (auto& m : pai->children())
            if (m->compareTag(TAG_ITEM) && !m->isDestroyPending()) antigas.push_back(m.get());
        for (engine::SceneObject* m : antigas) engine::destroy(*m);
    }
    if (paginas <= 0) return;
    // Both fields are told when both are empty.
    const bool modelo = ObjetoDaCena::existe(PrefabIndicador, "Galeria", "PrefabIndicador");
    const bool pai = ObjetoDaCena::existe(PaiIndicador, "Galeria", "PaiIndicador");
    if (!modelo || !pai) return;
    for (int i = 0; i < paginas; ++i) {
        engine::SceneObject& marca = engine::instantiate(*PrefabIndicador, PaiIndicador.get());
        marca.setLocalScale(engine::Vec3(1));
        const std::size_t qual = i == paginas_.atual ? 0 : 1;
        auto* imagem = marca.getComponent<engine::RawImage>();
        if (imagem && qual < TexturesIndicador.size())
            imagem->texture = TexturesIndicador[qual];
        else
            engine::Log::error("Galeria: a marca de página não tem imagem ou falta TexturesIndicador");
    }
}

void Galeria::TrocaPagina(bool mais) {
    paginas_.troca(mais);
    PegaArquivos();
}

// Opens the panel with the thumbnail's texture straight away, scales it to the picture area, and
// starts a finer decoding only when the screen would show more detail than the thumbnail holds.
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
    // sizeDelta is now what setNativeSize gave: 400 x 300 in an area of 800 x 800 gives min(2,
    // 2.67) = 2.
    if (auto* r = imagem->object().rect(); r && LimiteImagemGrande.x > 0 && LimiteImagemGrande.y > 0)
        escala = escalaQueCabe(r->sizeDelta(), LimiteImagemGrande);
    imagem->object().setLocalScale(engine::Vec3(escala));
    engine::PreferenceStore::current().setString("NomeImg", ImagemClicadaTXT);

    // The thumbnail stands in until the picture is decoded for the pixels it covers on the screen.
    const engine::SceneObject* pai = imagem->object().parent();
    const float naTela = escala * (pai ? std::abs(pai->lossyScale().x) : 1.0f);
    const engine::Vec2 tamanho(static_cast<float>(ImagemClicada->width()), static_cast<float>(ImagemClicada->height()));
    // With naTela at 0.25 the picture needs a quarter of its sides, or less if the pixel budget is
    // tighter; above 1 the result is held at 1, as there is no more detail to decode.
    const double alvo = escalaParaDecodificar(tamanho, tamanho * naTela, engine::Texture::kScreenPixels);
    // The margin of a thousandth keeps rounding from starting a useless decoding: for a thumbnail
    // decoded at 0.5, a target of 0.5004 is still close enough.
    if (ImagemClicadaTXT.empty() || alvo <= ImagemClicada->decodedScale() * 1.001) return;
    auto decodificacao = std::make_shared<engine::BackgroundTextureDecode>(ImagemClicadaTXT, alvo);
    imagem->startSequence(AmpliaNaTela(std::move(decodificacao), ImagemClicadaTXT));
}

// Both arguments are taken by value because the coroutine outlives the call that starts it.
// caminho remembers which picture was asked for, as ImagemClicadaTXT may change during the wait.
engine::Sequence Galeria::AmpliaNaTela(std::shared_ptr<engine::BackgroundTextureDecode> decodificacao, std::string caminho) {
    // On the virtual clock the picture is there in the frame of the tap, as every run must be the same.
    auto* imagem = ImagemGrandeColocado.get();
    if (imagem && imagem->world() && imagem->world()->waitsForBackgroundWork()) decodificacao->wait();
    while (!decodificacao->ready()) co_await engine::nextFrame();
    // Looked up again, since the image may have gone while the sequence was waiting.
    imagem = ImagemGrandeColocado.get();
    std::shared_ptr<engine::Texture> textura = decodificacao->texture();
    // A picture that fails now keeps its thumbnail; another tap meanwhile has its own decoding.
    if (!imagem || !textura || caminho != ImagemClicadaTXT) co_return;
    imagem->texture = engine::AssetRef<engine::Texture>(std::move(textura));
}

void Galeria::ClicouDel() { mostra(Pergunta, true, "Pergunta"); }

// Gives the bare file name when the path lies directly in the gallery's folder, the name is in the
// last listing and isSafeName accepts it; otherwise nothing. Both deleting and sharing depend on
// this check.
std::optional<std::string> Galeria::arquivoListado(const std::string& caminho) const {
    const std::filesystem::path arquivo(caminho);
    const std::string nome = arquivo.filename().string();
    // The paths are compared as normalised text, so "a/./b" equals "a/b"; the disk is not asked
    // and symbolic links are not resolved.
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
        // Refreshed after the removal, so the new listing lacks the deleted file. pagina is kept,
        // so the gallery stays on the same page unless that page is now empty.
        PegaArquivos();
        mostra(ImagemGrande, false, "ImagemGrande");
    }
    // Either answer closes the question; after a no, the enlarged picture stays open.
    mostra(Pergunta, false, "Pergunta");
}

void Galeria::Compartilhar() {
    const std::string caminho = ImagemClicadaTXT;
    engine::Log::info("caminho " + caminho);
    if (!arquivoListado(caminho)) {
        engine::Log::error(engine::concat("Galeria: \"", caminho, "\" não é uma foto da galeria; não foi compartilhada"));
        return;
    }
    // Sharing hands over the full path, whereas deleting uses the bare name inside the gallery's
    // folder.
    engine::Desktop::current().shareFile(caminho);
}

} // namespace meadow
