#pragma once
// One picture of the picture picker: choosing it clears the canvas and puts its picture into
// "ImgPintar" (and into "ImgContorno", the copy of its outlines drawn over the strokes). Unsaved
// strokes are discarded only after the pupil says so (UIEvents asks).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

namespace meadow {

class ItemparaPintar : public engine::Component {
public:
    void start() override;
    void Clicou();
    // Clears the canvas and shows this picture, without asking.
    void Troca();

private:
    engine::ObjectRef ImgPintar;
    engine::ObjectRef ImgContorno;
};

} // namespace meadow
