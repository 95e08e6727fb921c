#include "engine/media/MeshPrimitives.h"

#include <algorithm>
#include <cmath>

namespace engine::meshes {
namespace {

constexpr float kPi = 3.14159265358979f;

// One face of a box: looked at from outside, `right` points right and `up` up (so that
// cross(up, right) is the outward normal). Grid coordinates run from -1 to 1 on both axes.
struct Face {
    Vec3 normal, right, up;
};

const Face kFaces[6] = {
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},   // front
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},   // back
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    // right
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // left
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},    // top
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},  // bottom
};

float along(Vec3 axis, Vec3 half) { return std::abs(glm::dot(axis, half)); }

// A face as a grid of (xs × ys) points, each put where `place` says (position and normal) from
// its point on the flat face. xs and ys are the grid's coordinates in face units (-h .. h).
template <typename Place>
void addFaceGrid(Mesh& mesh, const Face& f, Vec3 half, const std::vector<float>& xs, const std::vector<float>& ys,
                 Place place) {
    const float hr = along(f.right, half), hu = along(f.up, half), hn = along(f.normal, half);
    const int first = static_cast<int>(mesh.vertices.size());
    const int columns = static_cast<int>(xs.size());
    for (std::size_t j = 0; j < ys.size(); ++j)        // top row first
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const float x = xs[i], y = ys[ys.size() - 1 - j];
            const Vec3 onFace = f.normal * hn + f.right * x + f.up * y;
            MeshVertex v;
            place(onFace, f.normal, v);
            v.uv = {hr > 0 ? (x + hr) / (2 * hr) : 0.5f, hu > 0 ? (hu - y) / (2 * hu) : 0.5f};
            mesh.vertices.push_back(v);
        }
    for (int j = 0; j + 1 < static_cast<int>(ys.size()); ++j)
        for (int i = 0; i + 1 < columns; ++i) {
            const int tl = first + j * columns + i;
            mesh.addQuad(Mesh::TexturedPart, tl, tl + 1, tl + columns + 1, tl + columns);
        }
}

} // namespace

Mesh box(Vec3 size) {
    Mesh mesh;
    const Vec3 half = glm::abs(size) * 0.5f;
    for (const Face& f : kFaces) {
        const float hr = along(f.right, half), hu = along(f.up, half);
        addFaceGrid(mesh, f, half, {-hr, hr}, {-hu, hu}, [](Vec3 p, Vec3 n, MeshVertex& v) {
            v.position = p;
            v.normal = n;
        });
    }
    return mesh;
}

Mesh quad(Vec2 size) {
    Mesh mesh;
    const Vec2 h = glm::abs(size) * 0.5f;
    const Vec3 n{0, 0, -1};
    const int tl = mesh.add({{-h.x, h.y, 0}, n, {0, 0}});
    const int tr = mesh.add({{h.x, h.y, 0}, n, {1, 0}});
    const int br = mesh.add({{h.x, -h.y, 0}, n, {1, 1}});
    const int bl = mesh.add({{-h.x, -h.y, 0}, n, {0, 1}});
    mesh.addQuad(Mesh::TexturedPart, tl, tr, br, bl);
    return mesh;
}

Mesh sphere(Vec3 size, int rings) {
    rings = std::max(rings, 3);
    const int sectors = rings * 2;
    const Vec3 radius = glm::abs(size) * 0.5f;
    Mesh mesh;
    for (int i = 0; i <= rings; ++i) {
        const float theta = kPi * static_cast<float>(i) / static_cast<float>(rings);
        for (int j = 0; j <= sectors; ++j) {
            const float phi = 2 * kPi * static_cast<float>(j) / static_cast<float>(sectors);
            // phi = pi faces -z; x grows with phi there, so the texture reads left to right.
            const Vec3 unit{-std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi)};
            const Vec3 scaled = unit / glm::max(radius, Vec3(1e-6f));
            mesh.add({unit * radius, glm::normalize(scaled),
                      {static_cast<float>(j) / static_cast<float>(sectors), static_cast<float>(i) / static_cast<float>(rings)}});
        }
    }
    const int row = sectors + 1;
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < sectors; ++j) {
            const int tl = i * row + j, tr = tl + 1, bl = tl + row, br = bl + 1;
            if (i > 0) mesh.addTriangle(Mesh::TexturedPart, tl, tr, br);           // the top band meets at the pole
            if (i + 1 < rings) mesh.addTriangle(Mesh::TexturedPart, tl, br, bl);   // and so does the bottom one
        }
    return mesh;
}

Mesh roundedBox(Vec3 size, float radius, int steps) {
    const Vec3 half = glm::abs(size) * 0.5f;
    const float r = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    if (r <= 0) return box(size);
    steps = std::max(steps, 1);
    const Vec3 inner = half - Vec3(r);

    // Grid coordinates on a face axis of half length h: even angles over each rounded band
    // (a point of the flat face at inner + r·tan(a) lands at angle a on the round).
    auto coordinates = [&](float h) {
        const float in = h - r;
        std::vector<float> c;
        for (int k = steps; k >= 0; --k) c.push_back(-in - r * std::tan(kPi / 4 * static_cast<float>(k) / static_cast<float>(steps)));
        for (int k = 0; k <= steps; ++k) {
            const float x = in + r * std::tan(kPi / 4 * static_cast<float>(k) / static_cast<float>(steps));
            if (x - c.back() > 1e-6f) c.push_back(x);
        }
        return c;
    };

    Mesh mesh;
    for (const Face& f : kFaces) {
        addFaceGrid(mesh, f, half, coordinates(along(f.right, half)), coordinates(along(f.up, half)),
                    [&](Vec3 p, Vec3, MeshVertex& v) {
                        const Vec3 core = glm::clamp(p, -inner, inner);
                        v.normal = glm::normalize(p - core);
                        v.position = core + v.normal * r;
                    });
    }
    return mesh;
}

} // namespace engine::meshes
