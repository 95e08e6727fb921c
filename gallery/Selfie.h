#pragma once
// The selfie screen: the front camera's live picture full screen (as a mirror, filling the screen
// without stretching), stickers laid over it from the filter box, and the shutter, which saves
// the screen without the buttons as "Selfie_<day>-<month>-<year>-<hmmss>.png" in the gallery
// folder. A name already taken (the same second, or times that read alike such as 1:23:45 and
// 12:34:5) becomes the name of the next free second, so no photo ever replaces another.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/media/CameraTexture.h"
#include "engine/media/ScreenCaptures.h"
#include "engine/media/Texture.h"
#include "engine/platform/CameraDevices.h"
#include "engine/platform/LocalClock.h"
#include "engine/ui/RawImage.h"

namespace meadow {

class Selfie : public engine::Component {
public:
    static constexpr float kEsperaBotoes = 2.0f;
    static constexpr const char* kSomFlash = "Audios/camera_flash";

    engine::Ref<engine::RawImage> Imagem;
    engine::ObjectRef telaLoading;
    engine::ObjectRef BTN;
    engine::ObjectRef BtnMenu;
    engine::ObjectRef BtnVoltar;
    engine::ObjectRef Buddy;
    engine::ObjectRef BoxFiltro;
    engine::ObjectRef BoxImgFiltro;
    engine::ObjectRef PrefabFiltro;
    std::vector<engine::AssetRef<engine::Texture>> ListaFiltros;

    engine::CameraDevice CameraFrente;
    bool achou = false;
    std::unique_ptr<engine::CameraTexture> webcamTexture;

    void start() override;
    void update() override;
    void onDestroy() override;

    void TiraFoto();
    void CliqueMenuFlitro();
    void Filtro(int id);
    void LimparTodosFiltro();
    void Volta();

    // "Selfie_7-3-2021-9530.png" for 7 March 2021 at 09:05:30.
    static std::string NomeFoto(const engine::LocalDateTime& quando);
    // The name of `quando`, or of the first later second whose name is free.
    static std::string NomeLivre(engine::LocalDateTime quando, const std::function<bool(const std::string&)>& existe);

private:
    engine::Sequence VoltaBotoes();
    void pedeCaptura(engine::LocalDateTime quando, int tentativas);
    void mostraCamera();
};

} // namespace meadow
