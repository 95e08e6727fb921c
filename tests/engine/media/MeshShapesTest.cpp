#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/media/MeshExtrusion.h"
#include "engine/media/MeshPrimitives.h"

using engine::Image;
using engine::Mesh;
using engine::Vec2;
using engine::Vec3;

namespace {

// Every triangle of a closed convex-ish shape faces away from its middle, and its corners'
// normals agree with its face.
void expectOutward(const Mesh& mesh, const std::string& what) {
    int bad = 0;
    for (const auto& part : mesh.parts)
        for (std::size_t t = 0; t + 2 < part.indices.size(); t += 3) {
            const auto& a = mesh.vertices[part.indices[t]];
            const auto& b = mesh.vertices[part.indices[t + 1]];
            const auto& c = mesh.vertices[part.indices[t + 2]];
            const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::length(face) < 1e-9f) continue;
            const Vec3 middle = (a.position + b.position + c.position) / 3.0f;
            if (glm::dot(face, middle) <= 0) ++bad;
            for (const auto* v : {&a, &b, &c})
                if (glm::dot(v->normal, face) <= 0 || std::abs(glm::length(v->normal) - 1) > 1e-4f) ++bad;
        }
    EXPECT_EQ(bad, 0) << what;
}

Image pictureOf(int w, int h, const std::function<bool(float x, float y)>& solid) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (solid(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) image.setPixel(x, y, {200, 100, 50, 255});
    return image;
}

// Area with y up (outlines are in picture pixels, y down): positive counter-clockwise.
float areaUp(const std::vector<Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * (-v.y) - v.x * (-u.y);
    }
    return a * 0.5f;
}

} // namespace

TEST(MeshShapes, PrimitivesAreClosedOutwardAndOfTheirSize) {
    struct Case {
        const char* what;
        Mesh mesh;
        Vec3 half;
        int triangles;
    };
    const Case cases[] = {
        {"box", engine::meshes::box({2, 1, 0.5f}), {1, 0.5f, 0.25f}, 12},
        {"sphere", engine::meshes::sphere({2, 2, 1}, 8), {1, 1, 0.5f}, 2 * 16 * 8 - 2 * 16},
        {"rounded box", engine::meshes::roundedBox({2, 1, 1}, 0.2f, 2), {1, 0.5f, 0.5f}, 6 * 2 * 25},
        {"rounded box, radius past half a side", engine::meshes::roundedBox({1, 1, 1}, 5, 1), {0.5f, 0.5f, 0.5f}, 6 * 2 * 4},
    };
    for (const Case& c : cases) {
        expectOutward(c.mesh, c.what);
        EXPECT_EQ(c.mesh.triangleCount(), c.triangles) << c.what;
        Vec3 min, max;
        c.mesh.bounds(min, max);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(max[k], c.half[k], 1e-4f) << c.what << " axis " << k;
            EXPECT_NEAR(min[k], -c.half[k], 1e-4f) << c.what << " axis " << k;
        }
    }

    // A quad faces -z and shows its texture's top-left at its upper left.
    const Mesh quad = engine::meshes::quad({2, 1});
    ASSERT_EQ(quad.triangleCount(), 2);
    const auto& a = quad.vertices[quad.parts[0].indices[0]];
    EXPECT_EQ(a.position, Vec3(-1, 0.5f, 0));
    EXPECT_EQ(a.uv, Vec2(0, 0));
    const auto& b = quad.vertices[quad.parts[0].indices[1]];
    const auto& c = quad.vertices[quad.parts[0].indices[2]];
    EXPECT_LT(glm::cross(b.position - a.position, c.position - a.position).z, 0);
}

TEST(MeshShapes, PictureOutlinesFollowTheSilhouetteWithHolesTurnedTheOtherWay) {
    // A disc of radius 40 with a square hole of side 20 in its middle, on a 100 × 100 picture.
    const Image ring = pictureOf(100, 100, [](float x, float y) {
        const float dx = x - 50, dy = y - 50;
        const bool inDisc = dx * dx + dy * dy <= 40 * 40;
        const bool inHole = std::abs(dx) < 10 && std::abs(dy) < 10;
        return inDisc && !inHole;
    });
    const auto outlines = engine::meshes::pictureOutlines(ring);
    ASSERT_EQ(outlines.size(), 2u);
    const auto& outer = outlines[0].hole ? outlines[1] : outlines[0];
    const auto& hole = outlines[0].hole ? outlines[0] : outlines[1];
    EXPECT_FALSE(outer.hole);
    EXPECT_TRUE(hole.hole);
    EXPECT_NEAR(areaUp(outer.points), 3.14159f * 40 * 40, 3.14159f * 40 * 40 * 0.02f);
    // Simplified within a pixel: off by at most a one-pixel band along the edge.
    EXPECT_NEAR(areaUp(hole.points), -400, 4 * 20);
    EXPECT_LT(outer.points.size(), 80u) << "simplified, not one point per pixel";
    for (const Vec2& p : outer.points) EXPECT_NEAR(glm::distance(p, Vec2(50, 50)), 40, 1.2f);

    // A picture solid to its edges is one rectangle on its border; specks and clear pictures give nothing.
    const auto full = engine::meshes::pictureOutlines(pictureOf(30, 20, [](float, float) { return true; }));
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0].points.size(), 4u);
    EXPECT_NEAR(areaUp(full[0].points), 600, 1e-3f);
    EXPECT_TRUE(engine::meshes::pictureOutlines(pictureOf(30, 20, [](float x, float y) { return x < 2 && y < 2; })).empty());
    EXPECT_TRUE(engine::meshes::pictureOutlines(Image(16, 16)).empty());
}

TEST(MeshShapes, AnExtrudedPictureHasWallsRoundItsSilhouetteBetweenItsCaps) {
    // A 64 × 32 picture with a solid disc in its left half and a square on its right.
    const Image picture = pictureOf(64, 32, [](float x, float y) {
        const float dx = x - 16, dy = y - 16;
        return dx * dx + dy * dy <= 12 * 12 || (x > 40 && x < 56 && y > 8 && y < 24);
    });
    const Mesh mesh = engine::meshes::extrudedPicture(picture, {2, 1, 0.2f});
    ASSERT_EQ(mesh.parts.size(), 2u);
    EXPECT_EQ(mesh.parts[Mesh::TexturedPart].indices.size(), 12u) << "two caps of two triangles";
    const auto& walls = mesh.parts[Mesh::SidePart].indices;
    ASSERT_FALSE(walls.empty());
    Vec3 min, max;
    mesh.bounds(min, max);
    EXPECT_NEAR(max.x, 1, 1e-5f);
    EXPECT_NEAR(min.z, -0.1f, 1e-5f);
    EXPECT_NEAR(max.z, 0.1f, 1e-5f);

    // Each wall faces away from the middle of its own shape (the disc's or the square's), and
    // reaches from the front cap to the back one.
    for (std::size_t t = 0; t + 2 < walls.size(); t += 3) {
        const Vec3 a = mesh.vertices[walls[t]].position, b = mesh.vertices[walls[t + 1]].position,
                   c = mesh.vertices[walls[t + 2]].position;
        const Vec3 face = glm::cross(b - a, c - a);
        EXPECT_NEAR(face.z, 0, 1e-6f);
        const Vec3 middle = (a + b + c) / 3.0f;
        const Vec3 centre = middle.x < 0 ? Vec3(-0.5f, 0, middle.z) : Vec3(0.5f, 0, middle.z);
        EXPECT_GT(glm::dot(face, middle - centre), 0) << "wall at " << middle.x << ", " << middle.y;
        EXPECT_NEAR(std::abs(a.z - c.z), 0.2f, 1e-5f);
    }

    // A clear picture is only its two caps.
    EXPECT_EQ(engine::meshes::extrudedPicture(Image(8, 8), {1, 1, 0.1f}).triangleCount(), 4);
}
