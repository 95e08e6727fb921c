/*
 * Builds a solid from a flat picture: two textured caps and a ring of walls along each outline it
 * keeps. The tracing itself comes from a function handed over through provideContourTracer;
 * without it there are no outlines and the caps stand alone. pictureOutlines filters and orients
 * the contours and moves them onto the pixel edges, working with y up and returning y down.
 * extrudedPicture relies on that orientation, with the silhouette on the left, to point walls and
 * normals outward, for holes as well as outer edges.
 */
#include "engine/media/MeshExtrusion.h"

#include <algorithm>
#include <cmath>

#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/LateModule.h"

namespace engine::meshes {
namespace {

constinit ModuleFunction<ContourTracer> tracer;

// Twice the signed area with y up: positive when counter-clockwise.
float signedArea(const std::vector<Vec2>& yUp) {
    float a = 0;
    for (std::size_t i = 0; i < yUp.size(); ++i) {
        const Vec2 p = yUp[i], q = yUp[(i + 1) % yUp.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a;
}

// With the silhouette on the left (y up), the outward side of an edge is on its right.
Vec2 outwardOf(Vec2 from, Vec2 to) {
    const Vec2 d = to - from;
    const float len = glm::length(d);
    return len > 0 ? Vec2(d.y, -d.x) / len : Vec2(0);
}

} // namespace

std::vector<Outline> pictureOutlines(const Image& picture, const ExtrusionOptions& options) {
    std::vector<Outline> outlines;
    if (picture.empty()) return outlines;
    ContourTracer* trace = tracer.get();
    if (!trace) {
        static std::once_flag told;
        std::call_once(told, [] { Log::warning("mesh: pictures cannot be traced without the engine's module; extruded pictures are flat"); });
        return outlines;
    }
    for (const TracedContour& contour : trace(picture, options)) {
        if (contour.pixels.size() < 3) continue;
        // Pixel centres, y up.
        std::vector<Vec2> yUp;
        for (const glm::ivec2 p : contour.pixels) yUp.push_back({static_cast<float>(p.x) + 0.5f, -(static_cast<float>(p.y) + 0.5f)});
        const float area = signedArea(yUp);
        // The area is measured through pixel centres, before the outward move: a 3 by 3 pixel
        // block counts as 2 by 2 = 4 and falls below the default minimum of 6.
        if (std::abs(area) * 0.5f < options.minArea) continue;
        Outline outline;
        outline.hole = contour.hole;
        // Outer outlines must have positive area and holes negative; one that runs the other way
        // is turned round.
        if ((area > 0) == outline.hole) std::reverse(yUp.begin(), yUp.end());

        // The trace runs through the centres of the edge pixels; move it out by half a pixel onto
        // their outer edges.
        const std::size_t n = yUp.size();
        for (std::size_t k = 0; k < n; ++k) {
            const Vec2 prev = yUp[(k + n - 1) % n], at = yUp[k], next = yUp[(k + 1) % n];
            const Vec2 a = outwardOf(prev, at), b = outwardOf(at, next);
            Vec2 dir = a + b;
            const float len = glm::length(dir);
            dir = len > 1e-4f ? dir / len : b;
            // Moving both edges out by half a pixel needs a longer step at the corner: at a right
            // angle the dot is 0.707 and the step 0.707, which is half a pixel on both axes. The
            // floor of 0.5 limits the step at sharp spikes to one pixel.
            const float reach = 0.5f / std::max(glm::dot(dir, b), 0.5f);
            const Vec2 moved = at + dir * reach;
            outline.points.push_back({moved.x, -moved.y});
        }
        outlines.push_back(std::move(outline));
    }
    return outlines;
}

void provideContourTracer(ContourTracer* trace) { tracer.provide(trace); }

Mesh extrudedPicture(const Image& picture, Vec3 size, const ExtrusionOptions& options) {
    Mesh mesh;
    const Vec3 half = glm::abs(size) * 0.5f;
    const float w = static_cast<float>(std::max(picture.width(), 1));
    const float h = static_cast<float>(std::max(picture.height(), 1));

    // Caps: the whole picture, front towards -z and back towards +z.
    const Vec3 n{0, 0, -1};
    const int tl = mesh.add({{-half.x, half.y, -half.z}, n, {0, 0}});
    const int tr = mesh.add({{half.x, half.y, -half.z}, n, {1, 0}});
    const int br = mesh.add({{half.x, -half.y, -half.z}, n, {1, 1}});
    const int bl = mesh.add({{-half.x, -half.y, -half.z}, n, {0, 1}});
    mesh.addQuad(Mesh::TexturedPart, tl, tr, br, bl);
    // The back has its own corners for the opposite normal, and its quad runs the other way round
    // to face +z.
    const int btl = mesh.add({{-half.x, half.y, half.z}, -n, {0, 0}});
    const int btr = mesh.add({{half.x, half.y, half.z}, -n, {1, 0}});
    const int bbr = mesh.add({{half.x, -half.y, half.z}, -n, {1, 1}});
    const int bbl = mesh.add({{-half.x, -half.y, half.z}, -n, {0, 1}});
    mesh.addQuad(Mesh::TexturedPart, btl, bbl, bbr, btr);
    // Makes the side part exist even when no wall follows.
    mesh.parts.resize(2);

    const float smoothCos = std::cos(glm::radians(options.smoothAngle));
    for (const Outline& outline : pictureOutlines(picture, options)) {
        // Local units, y up; the silhouette stays on the left.
        std::vector<Vec2> p;
        for (const Vec2& q : outline.points) p.push_back({(q.x / w - 0.5f) * size.x, (0.5f - q.y / h) * size.y});
        const std::size_t count = p.size();
        std::vector<Vec2> edgeNormal(count);
        for (std::size_t k = 0; k < count; ++k) edgeNormal[k] = outwardOf(p[k], p[(k + 1) % count]);
        // The normal at corner k, on the side of edge `edge` (k - 1 or k).
        auto cornerNormal = [&](std::size_t k, std::size_t edge) {
            const Vec2 before = edgeNormal[(k + count - 1) % count], after = edgeNormal[k];
            // Turns sharper than smoothAngle keep the edge's own normal; at 40 degrees the limit
            // is 0.766, so a right angle, with dot 0, stays sharp.
            if (glm::dot(before, after) < smoothCos) return edgeNormal[edge];
            const Vec2 sum = before + after;
            return glm::length(sum) > 1e-4f ? glm::normalize(sum) : edgeNormal[edge];
        };
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t next = (k + 1) % count;
            if (glm::length(p[next] - p[k]) <= 0) continue;
            const Vec2 na = cornerNormal(k, k), nb = cornerNormal(next, k);
            const Vec3 normalA{na, 0}, normalB{nb, 0};
            // Walls do not share corners, since a sharp corner needs a different normal on either
            // side.
            const int af = mesh.add({{p[k], -half.z}, normalA, {0, 0}});
            const int bf = mesh.add({{p[next], -half.z}, normalB, {0, 0}});
            const int bb = mesh.add({{p[next], half.z}, normalB, {0, 0}});
            const int ab = mesh.add({{p[k], half.z}, normalA, {0, 0}});
            mesh.addQuad(Mesh::SidePart, af, bf, bb, ab);
        }
    }
    return mesh;
}

} // namespace engine::meshes
