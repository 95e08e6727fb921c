#pragma once
// Reaching a component of the open scenes by the name its type is registered under, and its
// top-level fields and operations by name. The host and the drag component use it for the few
// activities they speak to (Game2, Game8, Game9), so they need not know those classes; a scene
// without such an activity simply has nothing to reach.
#include <optional>
#include <string_view>

#include "engine/core/Component.h"

namespace meadow {

class ComponentePorNome {
public:
    // The first component of that registered type on an active object of the open scenes.
    static engine::Component* encontra(std::string_view tipo);

    // A top-level field of the component's type (not one inside a record or a list).
    // False / empty when there is no such field of that kind.
    static bool escreveBool(engine::Component& c, std::string_view campo, bool valor);
    static bool escreveInt(engine::Component& c, std::string_view campo, int valor);
    static std::optional<int> leInt(engine::Component& c, std::string_view campo);

    // Calls an operation without argument; false (with a log line) if it has none such.
    static bool chama(engine::Component& c, std::string_view operacao);
};

} // namespace meadow
