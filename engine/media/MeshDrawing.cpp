/*
 * Draws a mesh for a renderer without a depth buffer by turning it into screen triangles ordered
 * far to near. drawMesh moves the vertices into camera space, lights and projects them into
 * corners, then discards triangles that are out of range or turned away. The rest go through the
 * tessellator, which cuts and halves them into pieces tagged with their part. Sorting has to wait
 * until the pieces are complete, because halves of one triangle can land at different depths and
 * interleave with other parts. The sorted pieces are then written as draw commands.
 */
#include "engine/media/MeshDrawing.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace engine {
namespace {

// A triangle corner in camera space (z forward), with its screen point once it is in front of
// the near plane.
struct Corner {
    Vec3 camera;
    Vec2 screen;
    Color shade;
    Vec2 uv;
};

// Colour and uv are linear in camera space, so mixing them along with the position is exact. The
// mixed screen point is not the projection of the mixed position, so callers project again
// afterwards.
Corner mix(const Corner& a, const Corner& b, float t) {
    return {glm::mix(a.camera, b.camera, t), glm::mix(a.screen, b.screen, t), glm::mix(a.shade, b.shade, t),
            glm::mix(a.uv, b.uv, t)};
}

// CameraView::worldToScreenPoint from camera space, with its constants worked out once.
struct Projector {
    Rect pixels;
    bool orthographic;
    float tanHalf;
    float orthographicSize;
    float aspect;

    explicit Projector(const CameraView& view)
        : pixels(view.pixelRect), orthographic(view.orthographic),
          tanHalf(std::tan(glm::radians(view.fieldOfView) * 0.5f)), orthographicSize(view.orthographicSize),
          aspect(view.aspect()) {}

    Vec2 operator()(Vec3 c) const {
        // Half the view's height at this depth. With orthographicSize 5 and aspect 2, a point at x
        // = 10 gives (10 / 10 + 1) * 0.5 = 1, the right edge of the pixel rectangle.
        float half = orthographic ? orthographicSize : c.z * tanHalf;
        if (half == 0) half = 1e-6f;
        return {pixels.x + (c.x / (half * aspect) + 1) * 0.5f * pixels.width,
                pixels.y + (c.y / half + 1) * 0.5f * pixels.height};
    }
};

struct Piece {
    Corner corner[3];
    int part;
};

class Tessellator {
public:
    Tessellator(const Projector& project, const CameraView& view, const MeshDrawOptions& options)
        : project_(project), near_(view.nearClip), options_(options) {}

    std::vector<Piece> pieces;

    // A visible triangle: cut at the near plane, then halved where the texture would bend.
    void add(const Corner& a, const Corner& b, const Corner& c, int part, bool textured, MeshDrawStats& stats) {
        const Corner* in[3] = {&a, &b, &c};
        int front = 0;
        for (const Corner* k : in) front += k->camera.z >= near_ ? 1 : 0;
        if (front == 3) {
            split(a, b, c, part, textured, 0);
            return;
        }
        ++stats.clipped;
        // Cutting by one plane leaves three corners when one was in front and four when two were.
        Corner polygon[4];
        int n = 0;
        for (int i = 0; i < 3; ++i) {
            const Corner& p = *in[i];
            const Corner& q = *in[(i + 1) % 3];
            const bool pIn = p.camera.z >= near_, qIn = q.camera.z >= near_;
            if (pIn) polygon[n++] = p;
            if (pIn != qIn) {
                // The two depths lie on different sides of the plane, so the divisor is not zero.
                // With near 0.5 and depths 2 and -1, t = -1.5 / -3 = 0.5.
                Corner cut = mix(p, q, (near_ - p.camera.z) / (q.camera.z - p.camera.z));
                cut.camera.z = near_;
                cut.screen = project_(cut.camera);
                polygon[n++] = cut;
            }
        }
        // A fan from the first corner keeps the winding; four corners give the triangles 0 1 2 and
        // 0 2 3.
        for (int i = 1; i + 1 < n; ++i) split(polygon[0], polygon[i], polygon[i + 1], part, textured, 0);
    }

private:
    // How far (pixels) the affine texture strays from the true one at the middle of an edge.
    static float bend(const Corner& p, const Corner& q) {
        const float length = glm::distance(p.screen, q.screen);
        // At the screen middle the true texture position is zp / (zp + zq) along the edge, not one
        // half. For a 100 pixel edge with depths 1 and 3 that is 0.25 against 0.5, so 25 pixels.
        return length * std::abs(p.camera.z - q.camera.z) / (2 * (p.camera.z + q.camera.z));
    }

    void split(const Corner& a, const Corner& b, const Corner& c, int part, bool textured, int level) {
        // An orthographic view has no perspective to bend the texture. The level limit bounds the
        // recursion: 12 levels give at most 4096 pieces.
        if (textured && !project_.orthographic && level < options_.maxSplits) {
            const float e[3] = {bend(a, b), bend(b, c), bend(c, a)};
            const int worst = static_cast<int>(std::max_element(e, e + 3) - e);
            if (e[worst] > options_.maxAffineError) {
                const Corner* k[3] = {&a, &b, &c};
                const Corner& p = *k[worst];
                const Corner& q = *k[(worst + 1) % 3];
                const Corner& r = *k[(worst + 2) % 3];
                // Halving in camera space gives the true uv at the new corner, and its projection
                // still lies on the old screen edge, so the two halves cover the same area.
                Corner m = mix(p, q, 0.5f);
                m.screen = project_(m.camera);
                split(p, m, r, part, textured, level + 1);
                split(m, q, r, part, textured, level + 1);
                return;
            }
        }
        pieces.push_back({{a, b, c}, part});
    }

    // Held by reference, so the projector and the options must outlive the tessellator.
    const Projector& project_;
    float near_;
    const MeshDrawOptions& options_;
};

Color tinted(Color look, Color shade) {
    return {std::min(look.r * shade.r, 1.0f), std::min(look.g * shade.g, 1.0f), std::min(look.b * shade.b, 1.0f), look.a};
}

} // namespace

MeshLighting MeshLighting::overTheShoulder(const CameraView& view) {
    MeshLighting l;
    l.direction = glm::normalize(glm::mat3(view.cameraToWorld) * glm::normalize(Vec3(0.3f, -0.5f, 0.8f)));
    return l;
}

Color MeshLighting::shade(Vec3 normal) const {
    if (!lit) return {1, 1, 1, 1};
    // direction is the way the light travels, hence the minus. With the default colours a surface
    // facing the light gets 0.5 + 0.6, capped at 1, and one turned away keeps the ambient 0.5.
    const float d = std::max(0.0f, -glm::dot(normal, direction));
    return {std::min(ambient.r + light.r * d, 1.0f), std::min(ambient.g + light.g * d, 1.0f),
            std::min(ambient.b + light.b * d, 1.0f), 1};
}

MeshDrawStats drawMesh(const Mesh& mesh, const Mat4& localToWorld, std::span<const MeshLook> looks,
                       const MeshLighting& lighting, const MeshDrawOptions& options, const CameraView& view,
                       DrawList& list) {
    MeshDrawStats stats;
    const Projector project(view);
    const Mat4 toCamera = view.worldToCamera * localToWorld;
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling.
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(localToWorld)));
    // A mirroring transform turns every winding round.
    const bool mirrored = glm::determinant(glm::mat3(localToWorld)) < 0;

    std::vector<Corner> corners(mesh.vertices.size());
    std::vector<Color> backShade(options.cullBackFaces ? 0 : mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const MeshVertex& v = mesh.vertices[i];
        Corner& k = corners[i];
        k.camera = Vec3(toCamera * Vec4(v.position, 1));
        k.screen = project(k.camera);
        const Vec3 n = normals * v.normal;
        const float len = glm::length(n);
        const Vec3 unit = len > 0 ? n / len : Vec3(0, 0, -1);
        k.shade = lighting.shade(unit);
        k.uv = v.uv;
        if (!options.cullBackFaces) backShade[i] = lighting.shade(-unit);
    }

    Tessellator tessellator(project, view, options);
    const int vertexCount = static_cast<int>(corners.size());
    for (std::size_t part = 0; part < mesh.parts.size() && part < looks.size(); ++part) {
        const bool textured = looks[part].texture != nullptr;
        const std::vector<int>& idx = mesh.parts[part].indices;
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            const int ia = idx[t], ib = idx[t + 1], ic = idx[t + 2];
            if (ia < 0 || ib < 0 || ic < 0 || ia >= vertexCount || ib >= vertexCount || ic >= vertexCount) continue;
            const Corner &a = corners[ia], &b = corners[ib], &c = corners[ic];
            const float deepest = std::max({a.camera.z, b.camera.z, c.camera.z});
            const float shallowest = std::min({a.camera.z, b.camera.z, c.camera.z});
            // A triangle that crosses the far plane is kept whole. What passes has at least one
            // corner at or beyond the near plane, as the cut in add needs.
            if (deepest < view.nearClip || shallowest > view.farClip) {
                ++stats.outside;
                continue;
            }
            // The front is where cross(b - a, c - a) points; it faces a perspective camera (at the
            // origin of camera space) when it points back at it, an orthographic one when it points -z.
            Vec3 normal = glm::cross(b.camera - a.camera, c.camera - a.camera);
            if (mirrored) normal = -normal;
            const float facing = view.orthographic ? normal.z : glm::dot(normal, a.camera);
            if (facing >= 0) {
                // Edge-on triangles cover no area and are dropped even with culling off.
                if (options.cullBackFaces || facing == 0) {
                    ++stats.culled;
                    continue;
                }
                // Copies, because neighbouring front faces may share these corners and need their
                // front shade.
                Corner ba = a, bb = b, bc = c;
                ba.shade = backShade[ia];
                bb.shade = backShade[ib];
                bc.shade = backShade[ic];
                tessellator.add(ba, bb, bc, static_cast<int>(part), textured, stats);
                continue;
            }
            tessellator.add(a, b, c, static_cast<int>(part), textured, stats);
        }
    }

    const std::vector<Piece>& pieces = tessellator.pieces;
    std::vector<std::pair<float, int>> order(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Corner* k = pieces[i].corner;
        order[i] = {k[0].camera.z + k[1].camera.z + k[2].camera.z, static_cast<int>(i)};
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first > y.first; });

    DrawCommand* command = nullptr;
    int commandPart = -1;
    for (const auto& [depth, index] : order) {
        const Piece& piece = pieces[static_cast<std::size_t>(index)];
        const MeshLook& look = looks[static_cast<std::size_t>(piece.part)];
        // Sorting can interleave parts: pieces of parts 0, 0, 1, 0 make three commands, since
        // joining the last to the first would break the depth order.
        if (!command || piece.part != commandPart) {
            DrawCommand c;
            c.texture = look.texture;
            list.add(std::move(c));
            command = &list.commands().back();
            commandPart = piece.part;
        }
        for (const Corner& k : piece.corner) {
            command->indices.push_back(static_cast<int>(command->vertices.size()));
            command->vertices.push_back({k.screen, tinted(look.color, k.shade), k.uv});
        }
        ++stats.drawn;
    }
    return stats;
}

} // namespace engine
