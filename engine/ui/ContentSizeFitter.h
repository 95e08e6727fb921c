#pragma once
// Sizes its object to what its content needs: a grid layout on the same object (its children's
// cells), else a text on it. Used for scrolling galleries whose content grows with its items.
#include "engine/core/Component.h"

namespace engine {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Resizes now (the UI does this every frame before the grid places the children).
    void fit(float canvasScale);
};

} // namespace engine
