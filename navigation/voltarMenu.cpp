#include "navigation/voltarMenu.h"

#include "engine/core/Reflection.h"
#include "shell/ObjetoDaCena.h"
#include "shell/controleGeral.h"

namespace meadow {

static const engine::Registration<voltarMenu> registration("voltarMenu", [](engine::TypeBuilder<voltarMenu>& t) {
    t.field("telaLoad", &voltarMenu::telaLoad);
    t.op("volta", &voltarMenu::volta);
});

void voltarMenu::volta() {
    // The slider the transition fills is found by name, so the screen must be showing first.
    ObjetoDaCena::ativa(telaLoad, true, "voltarMenu", "telaLoad");
    startSequence(controleGeral::loadCenaGeral("menuPrincipal", ""));
}

} // namespace meadow
