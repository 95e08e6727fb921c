/*
 * Writes a zero local position on each update, undoing any offset set since the last one; rotation
 * and scale are left alone.
 */
#include "activities/ar/PosiFixaGameRA.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

namespace meadow {

static const engine::Registration<PosiFixaGameRA> registration("PosiFixaGameRA",
                                                              [](engine::TypeBuilder<PosiFixaGameRA>&) {});

void PosiFixaGameRA::update() { object().setLocalPosition({0, 0, 0}); }

} // namespace meadow
