#pragma once
// An object that the scene data sets in a component's field. An empty one is a fault of the scene
// data: it is told in the log, naming the component and the field, and the rest goes on.
#include <string_view>

#include "engine/core/SceneObject.h"

namespace meadow::ObjetoDaCena {

// True when the field holds an object; otherwise a log line and false.
bool existe(const engine::ObjectRef& objeto, std::string_view dono, std::string_view campo);
// Shows or hides the object of the field, if it holds one.
void ativa(const engine::ObjectRef& objeto, bool ativo, std::string_view dono, std::string_view campo);

} // namespace meadow::ObjetoDaCena
