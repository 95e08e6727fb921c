#pragma once
// Draws a texture in the world, centred on its object and turned and scaled with it.
// pixelsPerUnit texture pixels make one world unit.
#include "engine/core/Reflection.h"
#include "engine/media/Texture.h"
#include "engine/media/WorldDrawContributor.h"

namespace engine {

class SpriteRenderer : public WorldRenderer {
public:
    AssetRef<Texture> sprite;
    Color color{1, 1, 1, 1};
    // sortingOrder: see WorldRenderer.
    float pixelsPerUnit = 100;
    bool flipX = false;
    bool flipY = false;

    // The sprite's size in the object's local units.
    Vec2 localSize() const;
    void draw(const CameraView& view, DrawList& list) const override;
};

} // namespace engine
