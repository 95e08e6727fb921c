#pragma once
// The painting screen's save button: the painting, without the toolbars and the cursor and with
// the logo moved in, is captured into the gallery folder as "Pintura_<day>-<month>-<year>-
// <hour><minute><second>.png". A taken name is never replaced: the next free second's is used.
// The flash sound and the "saved" mark follow only a capture that wrote its file.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/LocalClock.h"

namespace meadow {

class pinta : public engine::Component {
public:
    std::vector<engine::ObjectRef> TiraParaSalvar;  // left out of the saved picture
    engine::Ref<engine::AudioSource> tocador;        // plays the camera sound
    engine::ObjectRef Logo;                          // moved into the picture while it is taken
    engine::ObjectRef Salvo;                         // the "saved" mark, shown after a written capture

    static constexpr float kLogoNaFoto = 300;
    static constexpr float kLogoFora = 71;
    static constexpr float kEspera = 1.0f;
    static constexpr float kMostraSalvo = 1.5f;  // the "saved" mark stays this long after the controls return
    static constexpr const char* kSomFlash = "Audios/camera_flash";

    void ClicaSalva();

    // "Pintura_5-3-2025-973.png" for 5 March 2025 at 09:07:03.
    static std::string NomePintura(const engine::LocalDateTime& quando);
    static std::string NomeLivre(engine::LocalDateTime quando, const std::function<bool(const std::string&)>& existe);

private:
    engine::Sequence Salva();
    void pedeCaptura(engine::LocalDateTime quando, int tentativas);
    void salvou();
    void mostraTira(bool ativo);
    void moveLogo(float x);
    bool salvando_ = false;
};

} // namespace meadow
