#pragma once
#include <optional>

#include "engine/core/SceneObject.h"

namespace app {

// Where a finger would touch the object: the centre of a UI object's rectangle, or the
// projection of a world object through the main camera. Screen pixels, origin bottom-left.
std::optional<engine::Vec2> screenPositionOf(const engine::SceneObject& object);

} // namespace app
