#pragma once
// Turns a mesh seen through a camera into draw-list triangles for a painter's renderer (no depth
// buffer, affine texturing):
//   - corners are lit per vertex: ambient plus a directional light on the vertex normal;
//   - triangles whose back faces the camera are dropped (unless culling is off: then their back
//     is lit as a front with the normal turned round);
//   - triangles wholly outside the near and far planes are dropped; those across the near plane
//     are cut at it;
//   - textured triangles whose perspective would bend the texture by more than maxAffineError
//     pixels are halved across their worst edge until it would not (a few levels at most);
//   - the triangles are sorted far to near by the mean depth of their corners (equal depths keep
//     mesh order) and go out as commands, one per run of triangles of the same part.
#include <span>

#include "engine/media/DrawList.h"
#include "engine/media/Mesh.h"
#include "engine/view/CameraView.h"

namespace engine {

// How one part of a mesh looks: its picture (none: plain colour) and the colour it is tinted with.
struct MeshLook {
    std::shared_ptr<const Texture> texture;
    Color color{1, 1, 1, 1};
};

struct MeshLighting {
    bool lit = true;
    Vec3 direction{0, -1, 0};  // world, the way the light travels, unit length
    Color light{0.6f, 0.6f, 0.6f, 1};
    Color ambient{0.5f, 0.5f, 0.5f, 1};

    // From over the viewer's left shoulder, whatever way the camera looks (the light when a world
    // has none of its own).
    static MeshLighting overTheShoulder(const CameraView& view);
    // The colour factor for a vertex normal (world, unit length).
    Color shade(Vec3 normal) const;
};

struct MeshDrawOptions {
    bool cullBackFaces = true;
    float maxAffineError = 1.0f;  // pixels
    int maxSplits = 12;           // halvings of one triangle, at most
};

struct MeshDrawStats {
    int culled = 0;    // back faces dropped
    int outside = 0;   // wholly before the near plane or past the far plane
    int clipped = 0;   // cut at the near plane
    int drawn = 0;     // triangles that went into the list, after cutting and halving
};

// Looks are per part; parts without a look are not drawn.
MeshDrawStats drawMesh(const Mesh& mesh, const Mat4& localToWorld, std::span<const MeshLook> looks,
                       const MeshLighting& lighting, const MeshDrawOptions& options, const CameraView& view,
                       DrawList& list);

} // namespace engine
