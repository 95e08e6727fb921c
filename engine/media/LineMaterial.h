#pragma once
// What a polyline is drawn with, beside its colours: a texture stretched along it (u from the
// start to the end, v across from its left edge to its right), how it blends, and how many
// vertices round off each end.
#include "engine/core/Reflection.h"
#include "engine/media/DrawList.h"
#include "engine/media/Texture.h"

namespace engine {

struct LineMaterial {
    AssetRef<Texture> texture;  // none: plain colour
    BlendMode blend = BlendMode::Blend;
    int capVertices = 0;        // 0: square ends cut at the end points

    static void describe(RecordBuilder<LineMaterial>& r) {
        r.field("texture", &LineMaterial::texture).field("blend", &LineMaterial::blend).field("capVertices", &LineMaterial::capVertices);
    }
    friend bool operator==(const LineMaterial&, const LineMaterial&) = default;
};

} // namespace engine
