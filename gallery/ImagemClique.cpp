/*
 * Passes a tapped thumbnail on to the gallery by writing its texture and file path into Galeria's
 * static fields and then making a static call.
 */
#include "gallery/ImagemClique.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "gallery/Galeria.h"

namespace meadow {

static const engine::Registration<ImagemClique> registration("ImagemClique", [](engine::TypeBuilder<ImagemClique>& t) {
    t.field("Imagem", &ImagemClique::Imagem).field("url", &ImagemClique::url);
    t.op("clicouEmMim", &ImagemClique::clicouEmMim);
});

void ImagemClique::clicouEmMim() {
    auto* imagem = Imagem.get();
    if (!imagem || !imagem->texture) {
        engine::Log::error(engine::concat("ImagemClique: \"", object().path(), "\" não tem imagem"));
        return;
    }
    // Both statics are set before the call, which takes no arguments to carry them.
    Galeria::ImagemClicada = imagem->texture.value;
    Galeria::ImagemClicadaTXT = url;
    Galeria::ClicouNaImagem();
}

} // namespace meadow
