/*
 * An empty field costs one error line in the log: ativa then skips setActive and returns, so the
 * caller carries on.
 */
#include "shell/ObjetoDaCena.h"

#include "engine/core/Log.h"

namespace meadow::ObjetoDaCena {

void avisaVazio(std::string_view dono, std::string_view campo) {
    engine::Log::error(engine::concat(dono, ": o campo ", campo, " está vazio"));
}

void ativa(const engine::ObjectRef& objeto, bool ativo, std::string_view dono, std::string_view campo) {
    if (existe(objeto, dono, campo)) objeto->setActive(ativo);
}

} // namespace meadow::ObjetoDaCena
