#pragma once
// From OpenCV's axes to the engine's. OpenCV's camera looks along +z with y down; the engine's
// looks along +z with y up. A page's content gets the engine's habit for things standing on a
// surface: x to the page's right, y out of the page (up), z towards the page's top edge.
#include "engine/core/Math.h"

namespace engine {

struct LocalPose {
    Vec3 position;  // in the camera's local frame, engine axes
    Quat rotation;
};

// `rotation` (row-major 3 x 3, page -> camera) and `translation` in OpenCV's axes; `scale`
// turns metres into world units.
LocalPose pageInCamera(const double rotation[9], const double translation[3], float scale = 1);

} // namespace engine
