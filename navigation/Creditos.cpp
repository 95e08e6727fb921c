#include "navigation/Creditos.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace meadow {

static const engine::Registration<Creditos> registration("Creditos", [](engine::TypeBuilder<Creditos>& t) {
    t.field("CanvasCredito", &Creditos::CanvasCredito);
    t.op("Fechar", &Creditos::Fechar);
});

void Creditos::Fechar() {
    if (auto* painel = CanvasCredito.get())
        engine::destroy(*painel);
    else
        engine::Log::error("Creditos: CanvasCredito is not set");
}

} // namespace meadow
