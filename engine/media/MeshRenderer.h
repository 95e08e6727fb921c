#pragma once
// Draws a lit, textured 3D shape in the world (see MeshDrawing.h for how triangles are culled,
// cut, halved and sorted). Among the world's renderers of one sortingOrder, mesh renderers go
// far to near by the depth of their middle, so nearer objects cover farther ones.
//
// The shape comes from the fields, built on first draw and again when they change:
//   "Box"        a box of `size`
//   "RoundedBox" a box of `size` with its edges rounded to `radius`
//   "Sphere"     an ellipsoid of diameters `size`, cut in `segments` bands from pole to pole
//   "Quad"       a rectangle of size.x by size.y, its front towards -z (double-sided: set cullBackFaces false)
//   "Extrusion"  `texture` given thickness: its silhouette's walls in `sideColor`, size.x by size.y
//                for the picture and size.z for the thickness (MeshExtrusion.h)
//   ""           the mesh given with setMesh
// Every face shows `texture` (none: plain `color`), tinted by `color`.
//
// Extrusions of the same picture at the same size share one mesh. On a real clock an extrusion
// whose picture is not in memory draws nothing until a worker has read it, so its first frame
// does not wait for the decoding (on the virtual clock it is read in that frame).
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/media/Mesh.h"
#include "engine/media/MeshDrawing.h"
#include "engine/media/Texture.h"
#include "engine/media/WorldDrawContributor.h"

namespace engine {

class MeshRenderer : public WorldRenderer {
public:
    std::string shape = "Box";
    Vec3 size{1, 1, 1};
    AssetRef<Texture> texture;
    Color color{1, 1, 1, 1};
    Color sideColor{1, 1, 1, 1};
    float radius = 0.1f;
    int segments = 16;
    bool lit = true;
    bool cullBackFaces = true;
    // sortingOrder: see WorldRenderer.

    // Sets the shape to "" and draws this mesh.
    void setMesh(std::shared_ptr<const Mesh> mesh);
    // The mesh as the fields make it now; nullptr for an unknown shape (logged once) or an
    // extrusion without a picture.
    std::shared_ptr<const Mesh> mesh() const;

    std::optional<float> sortDepth(const CameraView& view) const override;
    void draw(const CameraView& view, DrawList& list) const override;
    // What the last draw did, for tests and benchmarks.
    const MeshDrawStats& lastDrawStats() const { return stats_; }

private:
    struct Key {
        std::string shape;
        Vec3 size{0};
        float radius = 0;
        int segments = 0;
        std::weak_ptr<const Texture> texture;
        std::uint64_t textureVersion = 0;
    };
    bool keyMatches() const;

    mutable std::shared_ptr<const Mesh> mesh_;
    mutable Key key_;
    mutable bool built_ = false;
    mutable MeshDrawStats stats_;
};

} // namespace engine
