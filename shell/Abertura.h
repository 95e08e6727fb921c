#pragma once
// The opening screen: asks for the camera, lets its music follow the pupil's setting and shows
// its loading canvas after 3 s.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace meadow {

class Abertura : public engine::Component {
public:
    engine::ObjectRef CanvasLoad;

    void start() override;

private:
    engine::Sequence MostraCarregamento();
};

} // namespace meadow
