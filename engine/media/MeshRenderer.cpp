/*
 * Keeps a mesh built from the renderer's fields and hands it to drawMesh with its looks, light and
 * options. Both draw and sortDepth fetch the mesh through mesh(), which rebuilds it when the key
 * of field values it was built from no longer matches. The cache is mutable, so these const calls
 * can replace it. A mesh given through setMesh bypasses the building for as long as shape stays
 * empty.
 */
#include "engine/media/MeshRenderer.h"

#include "engine/core/Log.h"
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

void MeshRenderer::setMesh(std::shared_ptr<const Mesh> mesh) {
    shape.clear();
    mesh_ = std::move(mesh);
    // An empty key matches the cleared shape, so mesh() returns the given mesh without building.
    key_ = Key{};
    built_ = true;
}

bool MeshRenderer::keyMatches() const {
    if (!built_ || key_.shape != shape) return false;
    if (shape.empty()) return true;
    // Other shapes take the texture at draw time, so changing it needs no rebuild.
    const bool pictureMatters = shape == "Extrusion";
    return key_.size == size && key_.radius == radius && key_.segments == segments &&
           (!pictureMatters ||
            (key_.texture.lock() == texture.value && (!texture || key_.textureVersion == texture->version())));
}

std::shared_ptr<const Mesh> MeshRenderer::mesh() const {
    if (keyMatches()) return mesh_;
    std::shared_ptr<Mesh> made;
    if (shape == "Box") made = std::make_shared<Mesh>(meshes::box(size));
    else if (shape == "RoundedBox") made = std::make_shared<Mesh>(meshes::roundedBox(size, radius, std::max(1, segments / 8)));
    else if (shape == "Sphere") made = std::make_shared<Mesh>(meshes::sphere(size, segments));
    else if (shape == "Quad") made = std::make_shared<Mesh>(meshes::quad(Vec2(size)));
    else if (shape == "Extrusion") {
        if (texture) made = std::make_shared<Mesh>(meshes::extrudedPicture(texture->image(), size));
    } else if (!shape.empty()) {
        Log::error(concat("MeshRenderer on ", hasObject() ? object().path() : std::string("?"), ": no shape \"", shape,
                          "\" (Box, RoundedBox, Sphere, Quad, Extrusion)"));
    }
    // The key is stored even when nothing was made, so an unknown shape is not logged again until
    // a compared field changes.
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
    return view.toCamera(object().transformPoint((min + max) * 0.5f)).z;
}

void MeshRenderer::draw(const CameraView& view, DrawList& list) const {
    stats_ = {};
    const auto m = mesh();
    if (!m) return;
    // Looks pair with mesh parts by index, so a given mesh's parts beyond the second are not
    // drawn.
    const MeshLook looks[2] = {{texture.value, color}, {nullptr, sideColor}};
    MeshLighting lighting = MeshLighting::overTheShoulder(view);
    if (const DirectionalLight* light = DirectionalLight::current()) lighting = light->lighting();
    // Set after the light is chosen, because that assignment replaces the whole lighting, lit
    // included.
    lighting.lit = lit;
    MeshDrawOptions options;
    options.cullBackFaces = cullBackFaces;
    stats_ = drawMesh(*m, object().localToWorld(), looks, lighting, options, view, list);
}

} // namespace engine
