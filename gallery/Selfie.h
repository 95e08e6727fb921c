#pragma once
// The selfie screen: the front camera's live picture (as a mirror, never stretched, filling the
// screen as far as it can with at most kCorteMaximo of its width or height cut off; the scene's
// background shows beside it), stickers laid over it from the filter box, and the shutter, which
// saves the screen without the buttons as "Selfie_<day>-<month>-<year>-<hmmss>.png" in the
// gallery folder. A name already taken (the same second, or times that read alike such as
// 1:23:45 and 12:34:5) becomes the name of the next free second, so no photo ever replaces
// another. After the captured frame a white flash fades over the screen and a line says the photo
// was saved (or that it was not); with no camera a line says the photo shows only the stickers.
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
#include "engine/ui/UiImage.h"

namespace meadow {

class Selfie : public engine::Component {
public:
    static constexpr float kEsperaBotoes = 2.0f;
    static constexpr float kCorteMaximo = 0.15f;   // of the camera picture's width or height
    static constexpr float kDuracaoFlash = 0.35f;  // seconds the white flash takes to fade
    static constexpr float kMostraAviso = 1.5f;    // the saved line stays this long after the buttons
    static inline const std::string FOTO_SALVA = "Foto salva!";
    static inline const std::string FOTO_NAO_SALVA = "A foto não foi salva.";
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
    engine::Ref<engine::UiImage> Flash;   // white, over everything, shown after a capture
    engine::ObjectRef Aviso;              // the saved line (a Text on it or on its child "Texto")
    engine::ObjectRef SemCamera;          // the line shown instead of Buddy when there is no camera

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

    // Where the camera picture goes in a frame of `moldura` (canvas units), from a picture of
    // `camera` pixels: the element's size and the part of the picture it shows (x, y, w, h).
    struct Encaixe {
        engine::Vec2 tamanho;
        engine::Vec4 uv;
    };
    static Encaixe encaixa(engine::Vec2 moldura, engine::Vec2 camera);

private:
    engine::Sequence VoltaBotoes();
    void fotoTirada(bool salva);
    void mostraAviso(const std::string& texto);
    float flashRestante_ = 0;
    int fotosTiradas_ = 0;
    void pedeCaptura(engine::LocalDateTime quando, int tentativas);
    void mostraCamera();
};

} // namespace meadow
