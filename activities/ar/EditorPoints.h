#pragma once
// A path for MovimentacaoRA: its waypoints in order. The editor rebuilds the list from the path
// object's children and draws it; the running app only reads it, and says so when it is empty.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

namespace meadow {

class EditorPoints : public engine::Component {
public:
    engine::Color rayColor = engine::colors::white;
    std::vector<engine::ObjectRef> Objetos;

    void start() override;

    // The editor's rebuild: every object under this one (itself excluded), depth first.
    void coletaPontos();

private:
    std::vector<engine::ObjectRef> theArray;
};

} // namespace meadow
