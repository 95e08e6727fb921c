/*
 * Asks for camera permission, applies the stored music setting when a user name is stored, and
 * leaves the loading canvas to a timed sequence so that start itself does not wait.
 */
#include "shell/Abertura.h"

#include "engine/core/Reflection.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/CameraDevices.h"
#include "engine/platform/PreferenceStore.h"
#include "shell/NomesPlayerPrefs.h"
#include "shell/controleGeral.h"

namespace meadow {

static const engine::Registration<Abertura> registration("Abertura", [](engine::TypeBuilder<Abertura>& t) {
    t.field("CanvasLoad", &Abertura::CanvasLoad);
});

void Abertura::start() {
    engine::CameraDevices::requestPermission();
    auto& store = engine::PreferenceStore::current();
    if (store.hasKey(NomesPlayerPrefs::USUARIO)) {
        // The setting is kept per pupil and reads inverted: 1 switches the music off, any other
        // number leaves it on.
        if (auto* musica = object().getComponent<engine::AudioSource>())
            musica->setEnabled(store.getInt("ligaDesligaMusica" + controleGeral::getNomeJogador()) != 1);
    }
    startSequence(MostraCarregamento());
}

engine::Sequence Abertura::MostraCarregamento() {
    co_await engine::waitSeconds(3.0f);
    CanvasLoad->setActive(true);
}

} // namespace meadow
