/*
 * Builds and measures indexed triangles: add() returns the index that addTriangle and addQuad then
 * store, unchecked, in the part they name.
 */
#include "engine/media/Mesh.h"

#include <algorithm>

namespace engine {

int Mesh::triangleCount() const {
    std::size_t n = 0;
    for (const MeshPart& p : parts) n += p.indices.size() / 3;
    return static_cast<int>(n);
}

void Mesh::bounds(Vec3& min, Vec3& max) const {
    if (vertices.empty()) {
        min = max = Vec3(0);
        return;
    }
    min = max = vertices.front().position;
    // Counts every vertex, even one that no triangle uses.
    for (const MeshVertex& v : vertices) {
        min = glm::min(min, v.position);
        max = glm::max(max, v.position);
    }
}

int Mesh::add(const MeshVertex& vertex) {
    vertices.push_back(vertex);
    return static_cast<int>(vertices.size()) - 1;
}

void Mesh::addTriangle(int part, int a, int b, int c) {
    // Filling part 1 first also creates an empty part 0.
    if (static_cast<int>(parts.size()) <= part) parts.resize(static_cast<std::size_t>(part) + 1);
    auto& indices = parts[static_cast<std::size_t>(part)].indices;
    indices.insert(indices.end(), {a, b, c});
}

void Mesh::addQuad(int part, int a, int b, int c, int d) {
    addTriangle(part, a, b, c);
    // Shares the diagonal a-c and keeps the winding of the first triangle.
    addTriangle(part, a, c, d);
}

} // namespace engine
