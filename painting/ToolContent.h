#pragma once
// One colour swatch or stamp of a drawing tool; `value` is the colour its strokes take. Its
// image's sprite is the stamp (and the cursor picture of tools that show their contents).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace meadow {

class ToolContent : public engine::Component {
public:
    engine::Color value{1, 1, 1, 1};

    // The "RunScale" selection mark.
    void EnableSelection();
    void DisableSelection();
};

} // namespace meadow
