#include "navigation/voltarMenu.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "shell/controleGeral.h"

namespace meadow {

static const engine::Registration<voltarMenu> registration("voltarMenu", [](engine::TypeBuilder<voltarMenu>& t) {
    t.field("telaLoad", &voltarMenu::telaLoad);
    t.op("volta", &voltarMenu::volta);
});

void voltarMenu::volta() {
    // The slider the transition fills is found by name, so the screen must be showing first.
    if (auto* tela = telaLoad.get())
        tela->setActive(true);
    else
        engine::Log::error(engine::concat("voltarMenu: \"", object().path(), "\" has no telaLoad"));
    startSequence(controleGeral::loadCenaGeral("menuPrincipal", ""));
}

} // namespace meadow
