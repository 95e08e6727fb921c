#pragma once
// The hint of a camera activity when its book page has left the picture: after Espera seconds
// without the page (the page's small picture and "Aponte a câmera para a página N do livro"), gone
// the frame the page is found again. It waits for the camera's first picture, keeps out of the
// way of the reward, and never shows in a scene without an AR camera (the camera-less twins).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class ArCameraController;
}

namespace meadow {

class AvisoPagina : public engine::Component {
public:
    std::string Pagina;  // the page as the tracker names it ("Pagina2")
    engine::ObjectRef Aviso;
    engine::ObjectRef CanvasRecompensa;  // while it shows, no hint
    float Espera = 1;

    void start() override;
    void lateUpdate() override;

private:
    bool procurando() const;

    engine::Ref<engine::ArCameraController> camera_;
    double vistaEm_ = 0;  // the last time the page was tracked (or the hint's start)
};

} // namespace meadow
