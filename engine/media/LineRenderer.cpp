/*
 * Turns a list of points into triangles in screen pixels and keeps the result between draws.
 * draw() gathers the inputs, compares them with those of the last build, and calls buildStrip only
 * when they differ. buildStrip projects the points, measures the line, settles a direction for
 * each segment, emits a vertex pair per point and lets addCap append the round ends. One strip is
 * kept per renderer, so drawing through two differing views in turn rebuilds it each time.
 */
#include "engine/media/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {

static const Registration<LineRenderer> registration("LineRenderer", [](TypeBuilder<LineRenderer>& t) {
    t.field("positions", &LineRenderer::positions)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .field("startColor", &LineRenderer::startColor)
        .field("endColor", &LineRenderer::endColor)
        .field("sortingOrder", &LineRenderer::sortingOrder)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("material", &LineRenderer::material);
});

// A negative count clears the line; a smaller one drops points from the end.
void LineRenderer::setPositionCount(int count) { positions.resize(static_cast<std::size_t>(std::max(count, 0))); }

void LineRenderer::setPosition(int index, Vec3 p) {
    if (index < 0 || index >= positionCount()) {
        Log::warning(concat("LineRenderer: position ", index, " is outside 0..", positionCount() - 1));
        return;
    }
    positions[static_cast<std::size_t>(index)] = p;
}

Vec3 LineRenderer::position(int index) const {
    if (index < 0 || index >= positionCount()) return {0, 0, 0};
    return positions[static_cast<std::size_t>(index)];
}

namespace {

// A quarter turn: (1, 0) becomes (0, 1).
Vec2 leftOf(Vec2 direction) { return {-direction.y, direction.x}; }

// A half disc beyond the end whose two strip vertices start at `pair`: a fan from the end
// point through `count` vertices on the arc from one side to the other, bulging along
// `outward`. Its rim has v = 0 and its centre v = 0.5, so a texture whose profile across the
// line is symmetric shades the cap like the line.
void addCap(DrawCommand& c, int pair, Vec2 outward, int count) {
    // Copies, because the push_back calls below may move the vertex storage and would leave
    // references dangling.
    const DrawVertex left = c.vertices[static_cast<std::size_t>(pair)];
    const DrawVertex right = c.vertices[static_cast<std::size_t>(pair + 1)];
    const Vec2 centre = (left.position + right.position) * 0.5f;
    const Vec2 side = left.position - centre;
    const float radius = glm::length(side);
    // A line of zero width at this end has no arc to draw.
    if (radius <= 0) return;
    const Vec2 out = outward * radius;
    const int middle = static_cast<int>(c.vertices.size());
    c.vertices.push_back({centre, left.color, {left.uv.x, 0.5f}});
    int previous = pair;
    // `count` arc vertices make count + 1 triangles. With count 1 the angle is 90 degrees, so the
    // tip lies straight out from the centre, and the triangles are centre-left-tip and
    // centre-tip-right.
    for (int k = 1; k <= count + 1; ++k) {
        int next = pair + 1;
        if (k <= count) {
            const float angle = glm::pi<float>() * static_cast<float>(k) / static_cast<float>(count + 1);
            next = static_cast<int>(c.vertices.size());
            c.vertices.push_back({centre + side * std::cos(angle) + out * std::sin(angle), left.color, {left.uv.x, 0}});
        }
        c.indices.insert(c.indices.end(), {middle, previous, next});
        previous = next;
    }
}

} // namespace

std::optional<DrawCommand> LineRenderer::buildStrip(const CameraView& view) const {
    const std::size_t n = positions.size();
    if (n < 2) return std::nullopt;
    const Mat4 toWorld = useWorldSpace ? Mat4(1) : object().localToWorld();

    std::vector<Vec3> world(n);
    std::vector<Vec3> screen(n);
    for (std::size_t i = 0; i < n; ++i) {
        world[i] = Vec3(toWorld * Vec4(positions[i], 1));
        screen[i] = view.worldToScreenPoint(world[i]);
        // One point outside the depth range drops the whole line, as segments are not cut at the
        // planes.
        if (screen[i].z < view.nearClip || screen[i].z > view.farClip) return std::nullopt;
    }

    // Where each point lies along the line, 0 at the start and 1 at the end.
    std::vector<float> along(n, 0);
    float total = 0;
    // The running total is stored at each point and divided by the full length below: segments of
    // length 1 and 3 give 0, 0.25 and 1. When the total is 0, spacing by index avoids a division
    // by zero.
    for (std::size_t i = 1; i < n; ++i) along[i] = total += glm::distance(world[i - 1], world[i]);
    for (std::size_t i = 0; i < n; ++i) along[i] = total > 0 ? along[i] / total : float(i) / float(n - 1);

    // Screen direction of each segment; a segment of no length borrows its neighbour's.
    std::vector<Vec2> direction(n - 1, Vec2(0));
    std::vector<bool> known(n - 1, false);
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const Vec2 d = Vec2(screen[k + 1]) - Vec2(screen[k]);
        // Normalizing a near-zero vector would give a meaningless direction or NaN. Points apart
        // in the world can still meet here when the segment runs along the line of sight.
        if (glm::length(d) > 1e-4f) {
            direction[k] = glm::normalize(d);
            known[k] = true;
        }
    }
    const auto firstKnown = std::find(known.begin(), known.end(), true);
    if (firstKnown == known.end()) return std::nullopt;
    // Segments before the first known direction take that one; later gaps take the last known
    // before them. Unknown, A, unknown, B becomes A, A, A, B.
    Vec2 carry = direction[static_cast<std::size_t>(firstKnown - known.begin())];
    for (std::size_t k = 0; k + 1 < n; ++k) {
        if (known[k]) carry = direction[k];
        else direction[k] = carry;
    }

    DrawCommand command;
    command.texture = material.texture.value;
    command.blend = material.blend;
    command.vertices.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        // At either end both normals come from the same segment, so the end is cut square and the
        // stretch is 1.
        const Vec2 before = leftOf(direction[i == 0 ? 0 : i - 1]);
        const Vec2 after = leftOf(direction[i + 1 < n ? i : n - 2]);
        Vec2 offset = before;
        float stretch = 1;
        const Vec2 sum = before + after;
        // The normals cancel when the line doubles straight back; the incoming normal then serves
        // unstretched, since a zero sum cannot be normalized.
        if (glm::length(sum) > 1e-4f) {
            offset = glm::normalize(sum);
            // The dot product is the cosine of half the turn. A 90 degree corner gives about 0.707
            // and a stretch of 1.41, which keeps the segments' full width; the floor of 0.5 is
            // reached at a 120 degree turn.
            stretch = 1 / std::max(glm::dot(offset, after), 0.5f);
        }
        const float width = glm::mix(startWidth, endWidth, along[i]) * view.pixelsPerUnitAt(screen[i].z);
        const Vec2 side = offset * (width * 0.5f * stretch);
        const Color color = glm::mix(startColor, endColor, along[i]);
        const Vec2 at{screen[i].x, screen[i].y};
        command.vertices.push_back({at + side, color, {along[i], 0}});
        command.vertices.push_back({at - side, color, {along[i], 1}});
    }
    command.indices.reserve((n - 1) * 6);
    for (int k = 0; k + 1 < static_cast<int>(n); ++k) {
        const int a = 2 * k;
        // Each point owns vertices 2k (left) and 2k + 1 (right). The first segment gives 0-1-2 and
        // 1-3-2, which share the edge 1-2 and wind the same way.
        command.indices.insert(command.indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    // Caps come after the strip's vertices, so the pair indices still hold: with three points the
    // last pair starts at vertex 4. The start cap bulges against the first segment's direction.
    if (material.capVertices > 0) {
        addCap(command, 0, -direction[0], material.capVertices);
        addCap(command, static_cast<int>(2 * (n - 1)), direction[n - 2], material.capVertices);
    }
    return command;
}

// Must capture everything buildStrip reads; a value left out could change without the strip being
// rebuilt. The values are matched to the members of Inputs by position, so both orders must stay
// the same. With world-space points the matrix is fixed, and moving the object causes no rebuild.
LineRenderer::Inputs LineRenderer::inputsFor(const CameraView& view) const {
    const Rect& r = view.pixelRect;
    return {positions,
            startWidth,
            endWidth,
            startColor,
            endColor,
            material,
            useWorldSpace ? Mat4(1) : object().localToWorld(),
            view.worldToCamera,
            {r.x, r.y, r.width, r.height},
            view.orthographic,
            view.fieldOfView,
            view.orthographicSize,
            view.nearClip,
            view.farClip};
}

void LineRenderer::draw(const CameraView& view, DrawList& list) const {
    Inputs inputs = inputsFor(view);
    if (!builtFrom_ || !(*builtFrom_ == inputs)) {
        strip_ = buildStrip(view);
        // Stored even when no strip came out, so a line that cannot be drawn is not tried again
        // until an input changes.
        builtFrom_ = std::move(inputs);
        ++builds_;
    }
    if (strip_) list.add(*strip_);
}

} // namespace engine
