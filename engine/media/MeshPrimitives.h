#pragma once
// Meshes of simple shapes, centred on the origin, every face outward (see Mesh.h), all in the
// textured part. Facing a camera that looks along +z, each shows the top-left of its texture at
// its upper left.
#include "engine/media/Mesh.h"

namespace engine::meshes {

// A box of these sides; each face shows the whole texture.
Mesh box(Vec3 size);
// A rectangle in the x/y plane, its front towards -z.
Mesh quad(Vec2 size);
// An ellipsoid of these diameters: `rings` bands from pole to pole (+y to -y), twice as many
// around; the texture wraps once around, its middle column facing -z. rings is at least 3.
Mesh sphere(Vec3 size, int rings);
// A box with its edges and corners rounded to `radius` (at most half the smallest side), each
// quarter round in 2 × `steps` facets; each face shows the whole texture.
Mesh roundedBox(Vec3 size, float radius, int steps);

} // namespace engine::meshes
