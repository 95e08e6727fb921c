/*
 * Registers the component and its two fields by name, so scene data can fill them, and adds no
 * behaviour.
 */
#include "animation/posicionaTelaCanvas.h"

#include "engine/core/Reflection.h"

namespace meadow {

static const engine::Registration<posicionaTelaCanvas> registration("posicionaTelaCanvas", [](engine::TypeBuilder<posicionaTelaCanvas>& t) {
    t.field("adicionaPosiH", &posicionaTelaCanvas::adicionaPosiH).field("adicionaPosiW", &posicionaTelaCanvas::adicionaPosiW);
});

} // namespace meadow
