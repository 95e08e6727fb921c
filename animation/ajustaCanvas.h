#pragma once
// Chooses, once, what the canvas scaler on its object matches: the reference width on screens
// less than twice as wide as tall, the reference height on wider ones. A layout made for the
// reference screen then always fits whole, on tablets and on the widest phones alike.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace meadow {

class ajustaCanvas : public engine::Component {
public:
    // Run-time: the component's own object, which carries the canvas scaler.
    engine::ObjectRef CanvasGame;

    void start() override;

    // 0 (match width) or 1 (match height) for a screen of this size; -1 for a screen with no height.
    static int matchPara(int largura, int altura);
};

} // namespace meadow
