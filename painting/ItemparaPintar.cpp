/*
 * Puts the item's own RawImage texture into the picture being coloured. Clicou checks that the
 * texture and its destination exist, then hands the item to UIEvents if the scene has one, or runs
 * Troca at once.
 */
#include "painting/ItemparaPintar.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/RawImage.h"
#include "painting/GameManager.h"
#include "painting/UIEvents.h"

namespace meadow {

static const engine::Registration<ItemparaPintar> registration("ItemparaPintar", [](engine::TypeBuilder<ItemparaPintar>& t) {
    t.op("Clicou", &ItemparaPintar::Clicou);
});

void ItemparaPintar::start() {
    // Both are looked up by name once, here. Clicou gives up without the first; Troca just skips
    // whichever is missing.
    ImgPintar = engine::find("ImgPintar");
    ImgContorno = engine::find("ImgContorno");
}

void ItemparaPintar::Clicou() {
    engine::Log::info(" >>>>> ");
    const auto* own = object().getComponent<engine::RawImage>();
    if (!own || !own->texture) {
        engine::Log::warning(engine::concat("ItemparaPintar: ", object().name(), " não tem figura"));
        return;
    }
    engine::SceneObject* alvo = ImgPintar.get();
    if (!alvo || !alvo->getComponent<engine::RawImage>()) {
        engine::Log::warning("ItemparaPintar: ImgPintar não encontrada");
        return;
    }
    if (auto* events = world()->findObjectOfType<UIEvents>())
        events->PictureChosen(*this);
    else
        Troca();
}

void ItemparaPintar::Troca() {
    // Tested again because Troca can be called directly: without a texture it has to return before
    // CleanScreen, or the drawing would go with no picture to replace it.
    const auto* own = object().getComponent<engine::RawImage>();
    if (!own || !own->texture) return;
    if (auto* gm = world()->findObjectOfType<GameManager>()) gm->CleanScreen();
    for (engine::SceneObject* o : {ImgPintar.get(), ImgContorno.get()}) {
        auto* raw = o ? o->getComponent<engine::RawImage>() : nullptr;
        if (!raw) continue;
        raw->texture = own->texture;
        // The native size comes from the texture, so this has to follow the assignment.
        raw->setNativeSize();
        raw->color = {1, 1, 1, 1};
    }
}

} // namespace meadow
