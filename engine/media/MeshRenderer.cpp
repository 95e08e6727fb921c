/*
 * Builds a mesh from the renderer's fields when one is asked for and passes it to drawMesh with a
 * look per part and the light. sortDepth and draw both go through mesh(), which keeps its result
 * together with a key of the fields it came from and builds again only when keyMatches says they
 * differ. Extrusions are first looked up in a list shared by all renderers, whose weak entries
 * last only while some renderer still holds the mesh.
 */
#include "engine/media/MeshRenderer.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/DirectionalLight.h"
#include "engine/media/MeshExtrusion.h"
#include "engine/media/MeshPrimitives.h"

namespace engine {

static const Registration<MeshRenderer> registration("MeshRenderer", [](TypeBuilder<MeshRenderer>& t) {
    t.field("shape", &MeshRenderer::shape)
        .field("size", &MeshRenderer::size)
        .field("texture", &MeshRenderer::texture)
        .field("color", &MeshRenderer::color)
        .field("sideColor", &MeshRenderer::sideColor)
        .field("radius", &MeshRenderer::radius)
        .field("segments", &MeshRenderer::segments)
        .field("lit", &MeshRenderer::lit)
        .field("cullBackFaces", &MeshRenderer::cullBackFaces)
        .field("sortingOrder", &MeshRenderer::sortingOrder);
});

namespace {

// Extrusions of one picture at one size share a mesh: a group of ten ladybirds reads its picture
// and traces its silhouette once. Main thread only.
struct Extruded {
    std::weak_ptr<const Texture> texture;
    std::uint64_t version = 0;
    Vec3 size{0};
    std::weak_ptr<const Mesh> mesh;
};

std::vector<Extruded>& extrusions() {
    static std::vector<Extruded> list;
    return list;
}

std::shared_ptr<const Mesh> extrusionMade(const std::shared_ptr<Texture>& picture, Vec3 size) {
    auto& list = extrusions();
    // Pruned on each lookup, otherwise a renderer whose size keeps changing would leave a dead
    // entry behind for every size.
    std::erase_if(list, [](const Extruded& e) { return e.mesh.expired() || e.texture.expired(); });
    for (const Extruded& e : list)
        if (e.texture.lock() == picture && e.version == picture->version() && e.size == size) return e.mesh.lock();
    return nullptr;
}

// On a real clock a picture not in memory is read on a worker while frames go on; the extrusion
// waits for it (drawing nothing) rather than the frame. On the virtual clock it is read at once.
bool pictureStillComing(const Texture& picture) {
    if (picture.holdsPixels() || !World::exists() || World::current().waitsForBackgroundWork()) return false;
    picture.prefetch();
    return picture.stillDecoding();
}

} // namespace

void MeshRenderer::setMesh(std::shared_ptr<const Mesh> mesh) {
    shape.clear();
    mesh_ = std::move(mesh);
    // The empty key matches the cleared shape, so mesh() returns this mesh without building.
    // Naming another shape later replaces it, and going back to "" then gives no mesh until
    // setMesh is called again.
    key_ = Key{};
    built_ = true;
}

bool MeshRenderer::keyMatches() const {
    if (!built_ || key_.shape != shape) return false;
    if (shape.empty()) return true;
    const bool pictureMatters = shape == "Extrusion";
    // Only an extrusion's geometry depends on the picture; other shapes keep their mesh when the
    // texture changes.
    return key_.size == size && key_.radius == radius && key_.segments == segments &&
           (!pictureMatters ||
            (key_.texture.lock() == texture.value && (!texture || key_.textureVersion == texture->version())));
}

std::shared_ptr<const Mesh> MeshRenderer::mesh() const {
    if (keyMatches()) return mesh_;
    std::shared_ptr<const Mesh> made;
    // For a rounded box, 16 segments give 16 / 8 = 2 steps, and anything below 16 gives 1.
    if (shape == "Box") made = std::make_shared<Mesh>(meshes::box(size));
    else if (shape == "RoundedBox") made = std::make_shared<Mesh>(meshes::roundedBox(size, radius, std::max(1, segments / 8)));
    else if (shape == "Sphere") made = std::make_shared<Mesh>(meshes::sphere(size, segments));
    else if (shape == "Quad") made = std::make_shared<Mesh>(meshes::quad(Vec2(size)));
    else if (shape == "Extrusion") {
        if (texture && !(made = extrusionMade(texture.value, size))) {
            // Leaves before the key is stored, so the next call tries again.
            if (pictureStillComing(*texture)) return nullptr;  // built once the picture is here
            made = std::make_shared<Mesh>(meshes::extrudedPicture(texture->image(), size));
            extrusions().push_back({texture.value, texture->version(), size, made});
        }
    } else if (!shape.empty()) {
        Log::error(concat("MeshRenderer on ", hasObject() ? object().path() : std::string("?"), ": no shape \"", shape,
                          "\" (Box, RoundedBox, Sphere, Quad, Extrusion)"));
    }
    // Stored even when nothing was made, so an unknown shape is not logged again on every frame.
    key_ = Key{shape, size, radius, segments, texture.value, texture ? texture->version() : 0};
    built_ = true;
    mesh_ = std::move(made);
    return mesh_;
}

std::optional<float> MeshRenderer::sortDepth(const CameraView& view) const {
    const auto m = mesh();
    if (!m) return std::nullopt;
    Vec3 min, max;
    m->bounds(min, max);
    // The middle of the bounds, not the object's origin: a mesh spanning x from 0 to 4 sorts by
    // its point at x = 2.
    return view.toCamera(object().transformPoint((min + max) * 0.5f)).z;
}

void MeshRenderer::draw(const CameraView& view, DrawList& list) const {
    // Cleared first, so a draw without a mesh does not report the previous one's counts.
    stats_ = {};
    const auto m = mesh();
    if (!m) return;
    // Indexed by part: TexturedPart, then SidePart.
    const MeshLook looks[2] = {{texture.value, color}, {nullptr, sideColor}};
    MeshLighting lighting = MeshLighting::overTheShoulder(view);
    if (const DirectionalLight* light = DirectionalLight::current()) lighting = light->lighting();
    // Set last, because a world light replaces the whole struct.
    lighting.lit = lit;
    MeshDrawOptions options;
    options.cullBackFaces = cullBackFaces;
    stats_ = drawMesh(*m, object().localToWorld(), looks, lighting, options, view, list);
}

} // namespace engine
