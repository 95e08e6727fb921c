#include "activities/ar/AvisoPagina.h"

#include "engine/ar/ArCameraController.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace meadow {

static const engine::Registration<AvisoPagina> registration("AvisoPagina", [](engine::TypeBuilder<AvisoPagina>& t) {
    t.field("Pagina", &AvisoPagina::Pagina)
        .field("Aviso", &AvisoPagina::Aviso)
        .field("CanvasRecompensa", &AvisoPagina::CanvasRecompensa)
        .field("Espera", &AvisoPagina::Espera);
});

void AvisoPagina::start() {
    camera_ = engine::findObjectOfType<engine::ArCameraController>();
    vistaEm_ = engine::Time::time();
    if (!Aviso) engine::Log::error("AvisoPagina: sem Aviso");
    if (!camera_) engine::Log::info("AvisoPagina: a cena não tem câmera; o aviso não aparece");
    if (Aviso) Aviso->setActive(false);
}

bool AvisoPagina::procurando() const {
    const engine::ArCameraController* camera = camera_.get();
    // Without a picture (none yet, or the camera gone: the twin is on its way) there is nothing to aim.
    if (!camera || !camera->isActiveAndEnabled() || !camera->hasPicture() || camera->erro) return false;
    if (const engine::SceneObject* recompensa = CanvasRecompensa.get(); recompensa && recompensa->activeInHierarchy())
        return false;
    return engine::Time::time() - vistaEm_ >= Espera;
}

void AvisoPagina::lateUpdate() {
    // After the camera's update, so the hint goes in the very frame the page is found.
    engine::SceneObject* aviso = Aviso.get();
    if (!aviso) return;
    const engine::ArCameraController* camera = camera_.get();
    // Before the first picture the pupil has not had a chance to show the page yet.
    if (!camera || !camera->hasPicture() || camera->isTracked(Pagina)) vistaEm_ = engine::Time::time();
    const bool mostra = procurando();
    if (aviso->activeSelf() != mostra) {
        aviso->setActive(mostra);
        engine::Log::info(engine::concat("AvisoPagina: ", mostra ? "procure a " : "achou a ", Pagina));
    }
}

} // namespace meadow
