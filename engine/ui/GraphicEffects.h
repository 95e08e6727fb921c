#pragma once
// Effects a UI graphic's drawing goes through, each a component beside the graphic: a drop
// shadow (the graphic drawn again under itself, moved and in one colour) and a blend mode.
#include <cstddef>

#include "engine/core/Component.h"
#include "engine/media/DrawList.h"
#include "engine/ui/UiSnapshot.h"

namespace engine {

class Shadow : public Component {
public:
    Color effectColor{0, 0, 0, 0.5f};  // its alpha multiplies the graphic's own
    Vec2 effectDistance{4, -4};        // canvas units

    Shadow();
    Shadow(const Shadow& other);
    ~Shadow() override;
};

class GraphicBlend : public Component {
public:
    BlendMode blend = BlendMode::Blend;

    GraphicBlend();
    GraphicBlend(const GraphicBlend& other);
    ~GraphicBlend() override;
};

// Lets one graphic draw itself into the list and applies the effects beside it to what it drew.
void drawGraphic(const UiGraphicEntry& entry, DrawList& list);

} // namespace engine
