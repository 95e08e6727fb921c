#pragma once
// Keeps what the world renderers on its object and below it draw inside the rectangle of a UI
// object on a screen canvas (whose world units are screen pixels), e.g. strokes on a picture.
// The nearest one up the tree counts; it clips within the camera's own part of the screen.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace engine {

class WorldClip : public Component {
public:
    ObjectRef rect;  // a UI object; none clips nothing

    // The screen rectangle it clips to, if it clips.
    std::optional<Rect> clipRect() const;
    // The clip of the nearest enabled WorldClip on the object or above it.
    static std::optional<Rect> clipFor(const SceneObject& object);
};

} // namespace engine
