#pragma once
// Triangles in an object's local space, for MeshRenderer.
//
// A triangle's front is the side its normal cross(b - a, c - a) points to, which is the side from
// which its corners run clockwise on the screen (the engine's camera space is left-handed: x right,
// y up, z forward). Builders make every outward face so.
//
// The triangles come in parts, each drawn with its own look: part 0 with the renderer's texture
// and colour, part 1 (the walls of an extruded picture) plain in the renderer's side colour.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MeshVertex {
    Vec3 position{0, 0, 0};
    Vec3 normal{0, 0, -1};  // unit length; shading only, the front is decided by the winding
    Vec2 uv{0, 0};          // (0,0) is the top-left of the texture
};

struct MeshPart {
    std::vector<int> indices;  // whole triangles into Mesh::vertices
};

struct Mesh {
    static constexpr int TexturedPart = 0;
    static constexpr int SidePart = 1;

    std::vector<MeshVertex> vertices;
    std::vector<MeshPart> parts;

    int triangleCount() const;
    // The smallest local box holding every vertex; zero-sized at the origin without vertices.
    void bounds(Vec3& min, Vec3& max) const;

    // Adds a vertex and gives its index.
    int add(const MeshVertex& vertex);
    void addTriangle(int part, int a, int b, int c);
    // Corners in clockwise order as seen from the front: two triangles, a-b-c and a-c-d.
    void addQuad(int part, int a, int b, int c, int d);
};

} // namespace engine
