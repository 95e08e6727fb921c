#pragma once
// One line-thickness button; `value` is the width its strokes take, in world units. Selected,
// its image is half transparent.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace meadow {

class ThicknessSize : public engine::Component {
public:
    float value = 0.2f;

    void EnableSelection();
    void DisableSelection();

private:
    void setAlpha(float alpha);
};

} // namespace meadow
