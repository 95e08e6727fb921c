#pragma once
// What the scene data sets in a component's field: an object, a component or a resource. An
// empty one is a fault of the scene data: it is told in the log, naming the component and the
// field, and the rest goes on.
#include <string_view>

#include "engine/core/Reflection.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace meadow::ObjetoDaCena {

// The handles a field can hold: objects and components (Ref) and resources (AssetRef).
template <typename H>
inline constexpr bool eAlca = false;
template <typename T>
inline constexpr bool eAlca<engine::Ref<T>> = true;
template <typename T>
inline constexpr bool eAlca<engine::AssetRef<T>> = true;

// The log line of an empty field: "dono: o campo campo está vazio".
void avisaVazio(std::string_view dono, std::string_view campo);

// True when the field holds something (a destroyed object or component reads as empty);
// otherwise the log line and false.
template <typename H>
    requires eAlca<H>
bool existe(const H& alca, std::string_view dono, std::string_view campo) {
    if (alca) return true;
    avisaVazio(dono, campo);
    return false;
}

// Shows or hides the object of the field, if it holds one.
void ativa(const engine::ObjectRef& objeto, bool ativo, std::string_view dono, std::string_view campo);

} // namespace meadow::ObjetoDaCena
