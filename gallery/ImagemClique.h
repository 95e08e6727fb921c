#pragma once
// One thumbnail of the gallery: its raw image and the full path of its file. A tap hands both to
// the gallery, which enlarges the picture.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RawImage.h"

namespace meadow {

class ImagemClique : public engine::Component {
public:
    engine::Ref<engine::RawImage> Imagem;
    std::string url;  // CaminhoGaleria + "/" + file name

    // The thumbnail's button.
    void clicouEmMim();
};

} // namespace meadow
