#pragma once
// The light meshes are shaded with: parallel rays along its object's forward (+z) axis, plus an
// even ambient light. A world without one lights its meshes over the viewer's shoulder
// (MeshLighting::overTheShoulder).
#include "engine/core/Component.h"
#include "engine/media/MeshDrawing.h"

namespace engine {

class DirectionalLight : public Component {
public:
    Color color{1, 1, 1, 1};
    float intensity = 0.6f;
    Color ambient{0.5f, 0.5f, 0.5f, 1};

    // The most recently enabled light that is still active and enabled, if any.
    static DirectionalLight* current();
    MeshLighting lighting() const;

    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
