#pragma once
// A flat picture given thickness, so a cut-out emoji stands as an object rather than a card.
//
// The silhouette is the picture's pixels with alpha at or above alphaThreshold. Its outlines
// (outer edges and holes) are traced and simplified to within `tolerance` pixels; each outline
// edge becomes a wall in the mesh's side part, with normals smoothed across corners gentler than
// smoothAngle. The caps are the picture's rectangle on both faces (front towards -z, the back
// showing the picture mirrored, as the back of a cut-out would), textured with it, so the
// picture's own alpha trims them to the silhouette that the walls follow.
#include <vector>

#include "engine/media/Image.h"
#include "engine/media/Mesh.h"

namespace engine::meshes {

struct ExtrusionOptions {
    int alphaThreshold = 128;
    float tolerance = 1.0f;     // pixels
    float minArea = 6.0f;       // square pixels: smaller specks and pin holes are left out
    float smoothAngle = 40.0f;  // degrees
};

// One traced outline in picture pixels (x right, y down, on the pixel edges), running with the
// silhouette on its left as seen with y up: outer outlines counter-clockwise, holes clockwise.
struct Outline {
    std::vector<Vec2> points;
    bool hole = false;
};

// Without the engine's late module (engine/platform/LateModule.h) there are none, with a log line,
// and an extruded picture is its two caps.
std::vector<Outline> pictureOutlines(const Image& picture, const ExtrusionOptions& options = {});

// A silhouette's contour as traced and simplified: the pixels (column, row) its corners are on,
// and whether it is the edge of a hole.
struct TracedContour {
    std::vector<glm::ivec2> pixels;
    bool hole = false;
};
using ContourTracer = std::vector<TracedContour>(const Image& picture, const ExtrusionOptions& options);
// OpenCV's tracing gives itself here as the module loads.
void provideContourTracer(ContourTracer* tracer);

// The picture spans size.x by size.y around the origin; size.z is the thickness.
Mesh extrudedPicture(const Image& picture, Vec3 size, const ExtrusionOptions& options = {});

} // namespace engine::meshes
