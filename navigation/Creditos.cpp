/*
 * Exposes the credits panel's Fechar operation by name and destroys the object in CanvasCredito
 * when it runs, once ObjetoDaCena::existe has accepted the reference.
 */
#include "navigation/Creditos.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "shell/ObjetoDaCena.h"

namespace meadow {

static const engine::Registration<Creditos> registration("Creditos", [](engine::TypeBuilder<Creditos>& t) {
    t.field("CanvasCredito", &Creditos::CanvasCredito);
    t.op("Fechar", &Creditos::Fechar);
});

void Creditos::Fechar() {
    if (ObjetoDaCena::existe(CanvasCredito, "Creditos", "CanvasCredito")) engine::destroy(*CanvasCredito);
}

} // namespace meadow
