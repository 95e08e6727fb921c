/*
 * Reads the screen size in start and sets the canvas scaler's match to 0 or 1 through matchPara;
 * with no scaler, or a screen without height, it logs a warning and changes nothing on the scaler.
 */
#include "animation/ajustaCanvas.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasScaler.h"

namespace meadow {

static const engine::Registration<ajustaCanvas> registration("ajustaCanvas", [](engine::TypeBuilder<ajustaCanvas>&) {});

int ajustaCanvas::matchPara(int largura, int altura) {
    if (altura <= 0) return -1;
    // The cut is at exactly 2: 1920 × 1080 divides to 1 and gives 0, while 2000 × 1000 divides to
    // 2 and gives 1.
    return largura / altura < 2 ? 0 : 1;  // whole-number quotient, rounded down
}

void ajustaCanvas::start() {
    CanvasGame = engine::ObjectRef(&object());
    auto* scaler = object().getComponent<engine::CanvasScaler>();
    if (!scaler) {
        engine::Log::warning(engine::concat("ajustaCanvas em \"", object().path(), "\": sem CanvasScaler"));
        return;
    }
    const engine::Vec2 tela = engine::Input::screenSize();
    const int match = matchPara(static_cast<int>(tela.x), static_cast<int>(tela.y));
    if (match < 0) {
        engine::Log::warning(engine::concat("ajustaCanvas em \"", object().path(), "\": tela sem altura"));
        return;
    }
    scaler->setMatchWidthOrHeight(static_cast<float>(match));
}

} // namespace meadow
