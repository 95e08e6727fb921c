/*
 * Rebuilds the album from the player's stored records whenever the screen starts, the panel opens
 * or the op is called. camadas turns the two records into an ordered list of picture indices, and
 * adicionaCamada clones the template into BoxAlbum for each. No result is kept between rebuilds,
 * so a newly earned piece appears at the next one.
 */
#include "painting/Album.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/RawImage.h"
#include "painting/habilitaImgPintura.h"
#include "shell/RegistroProgresso.h"
#include "shell/controleGeral.h"

namespace meadow {

static const engine::Registration<Album> registration("Album", [](engine::TypeBuilder<Album>& t) {
    t.field("PrefabImg", &Album::PrefabImg)
        .field("BoxAlbum", &Album::BoxAlbum)
        .field("CanvasLoad", &Album::CanvasLoad)
        .field("Painel", &Album::Painel)
        .field("ListaImg", &Album::ListaImg);
    t.op("verificaImgsLiberadas", &Album::verificaImgsLiberadas)
        .op("VoltarMenu", &Album::VoltarMenu)
        .op("Abre", &Album::Abre)
        .op("Fecha", &Album::Fecha);
});

namespace {

std::vector<std::string> registro(const char* base) {
    auto& store = engine::PreferenceStore::current();
    return RegistroProgresso::entradas(store.getString(RegistroProgresso::chave(base, controleGeral::getNomeJogador())));
}

} // namespace

// Works on the lists alone, without the store. With lessons 0 and 2 earned and AR activity 0
// earned, the result is 0, 10, 2.
std::vector<int> Album::camadas(const std::vector<std::string>& didaticos, const std::vector<std::string>& ra) {
    std::vector<int> out;
    for (int i = 0; i < kLicoes; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (habilitaImgPintura::liberada(didaticos, at)) out.push_back(i);
        if (habilitaImgPintura::liberada(ra, at)) out.push_back(i + kLicoes);
    }
    return out;
}

void Album::start() { verificaImgsLiberadas(); }

void Album::verificaImgsLiberadas() {
    if (engine::SceneObject* box = BoxAlbum.get())
        for (const auto& filho : box->children())
            if (!filho->isDestroyPending()) engine::destroy(*filho);
    for (int indice : camadas(registro(RegistroProgresso::DIDATICOS), registro(RegistroProgresso::DIDATICOS_RA)))
        adicionaCamada(indice);
}

void Album::adicionaCamada(int indice) {
    // The cast makes a negative index huge, so the size check below rejects it too. A layer
    // without a picture is skipped and the others are still laid.
    const auto at = static_cast<std::size_t>(indice);
    if (at >= ListaImg.size() || !ListaImg[at]) {
        engine::Log::warning(engine::concat("Album: sem figura para a camada ", indice));
        return;
    }
    engine::SceneObject* molde = PrefabImg.get();
    engine::SceneObject* box = BoxAlbum.get();
    if (!molde || !box) {
        engine::Log::warning("Album: PrefabImg ou BoxAlbum não definido");
        return;
    }
    // Each page covers the album's frame exactly, whatever the screen: at its native size (and
    // the template's world scale) it would be drawn at the reference screen's size.
    engine::SceneObject& camada = engine::instantiate(*molde, box);
    // Makes the copy visible even if the template is kept inactive.
    camada.setActive(true);
    if (auto* raw = camada.getComponent<engine::RawImage>()) raw->texture = ListaImg[at];
    camada.setLocalScale({1, 1, 1});
    camada.setLocalPosition({0, 0, 0});
    if (auto* rect = camada.rect()) {
        // Anchored to opposite corners with no size difference, the layer takes the frame's size:
        // 800 by 600 in a frame of 800 by 600.
        rect->setAnchors({0, 0}, {1, 1});
        rect->setSizeDelta({0, 0});
        rect->setAnchoredPosition({0, 0});
    }
}

void Album::VoltarMenu() {
    if (engine::SceneObject* load = CanvasLoad.get())
        load->setActive(true);
    else
        engine::Log::warning("Album: CanvasLoad não definido");
}

void Album::Abre() {
    // Rebuilt before the panel is shown, so it opens with the current pieces.
    verificaImgsLiberadas();
    if (engine::SceneObject* painel = Painel.get()) painel->setActive(true);
}

void Album::Fecha() {
    if (engine::SceneObject* painel = Painel.get()) painel->setActive(false);
}

} // namespace meadow
