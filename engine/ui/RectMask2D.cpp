/*
 * Registers the mask by name alone, as it has no fields.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/Reflection.h"

namespace engine {

static const Registration<RectMask2D> registration("RectMask2D", nullptr);

} // namespace engine
