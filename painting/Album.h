#pragma once
// The album of the painting screen: one layer per completed activity, each covering the album's
// frame (BoxAlbum), so the pieces build one picture. Layer i (0-9) belongs to entry i of
// "atvCompletas", layer 10 + i to entry i of "atvCompletasRA"; they are added lesson by lesson,
// the AR piece after the lesson's.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Reflection.h"
#include "engine/media/Texture.h"

namespace meadow {

class Album : public engine::Component {
public:
    engine::ObjectRef PrefabImg;  // template with a raw image
    engine::ObjectRef BoxAlbum;   // parent of the layers
    engine::ObjectRef CanvasLoad; // the loading screen that leads back to the menu
    engine::ObjectRef Painel;     // the album panel, opened and closed by buttons
    std::vector<engine::AssetRef<engine::Texture>> ListaImg;  // 20 pages, transparent but for their piece

    static constexpr int kLicoes = 10;

    void start() override;
    void verificaImgsLiberadas();
    void VoltarMenu();
    void Abre();
    void Fecha();

    // The indices into ListaImg of the layers the two records earn, in the order they are laid.
    static std::vector<int> camadas(const std::vector<std::string>& didaticos, const std::vector<std::string>& ra);

private:
    void adicionaCamada(int indice);
};

} // namespace meadow
