#pragma once
// Binds a book page to content of the scene. While the AR camera tracks the page the content is
// active and posed on it every frame; from the first frame the page is not tracked, it is
// inactive. The content's axes: x to the page's right, y up out of the page, z towards its top
// edge, the origin in the page's middle. On a curled page each of the content's own objects also
// follows the part of the page it stands on.
#include <string>
#include <vector>

#include "engine/ar/PageSurface.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/media/Texture.h"

namespace engine {

class ArCameraController;

class ImageTarget : public Component {
public:
    AssetRef<Texture> page;  // the page's picture, as printed ("Imagens/Livro/Pagina2")
    ObjectRef content;
    float width = 0.20f;     // the printed page's width in metres
    float scale = 1;         // world units per metre

    // The page's name: its picture's name ("Pagina2").
    std::string pageName() const;
    void lateUpdate() override;

private:
    struct Moved {
        Ref<SceneObject> object;
        Vec3 by;      // added to its local position
        Vec3 shownAt; // the local position it was given with it
    };
    void followSurface(SceneObject& shown, const PageSurface& surface);
    void takeBackMoves();

    Ref<ArCameraController> controller_;
    std::vector<Moved> moved_;
};

} // namespace engine
