#include <gtest/gtest.h>

#include <cmath>

#include "engine/media/MeshDrawing.h"
#include "engine/media/MeshPrimitives.h"

using engine::CameraView;
using engine::Color;
using engine::DrawList;
using engine::Mesh;
using engine::MeshDrawOptions;
using engine::MeshDrawStats;
using engine::MeshLighting;
using engine::MeshLook;
using engine::Vec2;
using engine::Vec3;

namespace {

// A perspective camera 5 units before the origin, looking along +z at an 800 × 600 screen.
CameraView frontView() {
    CameraView v = CameraView::at({0, 0, -5}, engine::Quat(1, 0, 0, 0));
    v.pixelRect = {0, 0, 800, 600};
    return v;
}

MeshLighting unlit() {
    MeshLighting l;
    l.lit = false;
    return l;
}

std::shared_ptr<const engine::Texture> picture() {
    return engine::Texture::fromImage(engine::Image(4, 4, {255, 255, 255, 255}), "white");
}

engine::Mat4 turned(Vec3 euler) { return glm::mat4_cast(engine::quatFromEulerDegrees(euler)); }

MeshDrawStats draw(const Mesh& mesh, const engine::Mat4& toWorld, DrawList& list, const MeshLook& look = {},
                   const MeshLighting& lighting = unlit(), MeshDrawOptions options = {}) {
    const MeshLook looks[2] = {look, {nullptr, {1, 1, 1, 1}}};
    return drawMesh(mesh, toWorld, looks, lighting, options, frontView(), list);
}

int triangles(const DrawList& list) {
    int n = 0;
    for (const auto& c : list.commands()) n += static_cast<int>(c.indices.size() / 3);
    return n;
}

// Signed screen area of a triangle: negative when its corners run clockwise (y up).
float screenArea(const engine::DrawCommand& c, std::size_t t) {
    const Vec2 a = c.vertices[c.indices[t]].position, b = c.vertices[c.indices[t + 1]].position,
               d = c.vertices[c.indices[t + 2]].position;
    return 0.5f * ((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y));
}

float totalArea(const DrawList& list) {
    float sum = 0;
    for (const auto& c : list.commands())
        for (std::size_t t = 0; t + 2 < c.indices.size(); t += 3) sum += std::abs(screenArea(c, t));
    return sum;
}

} // namespace

TEST(MeshDrawing, BackFacesAreCulledAndWhatIsDrawnRunsClockwiseOnScreen) {
    struct Case {
        const char* what;
        Vec3 euler;
        int culled;
        int drawn;
    };
    // A unit box: straight on only its front shows; turned about two axes, three faces do.
    const Case cases[] = {{"straight on", {0, 0, 0}, 10, 2}, {"turned", {25, 40, 0}, 6, 6}};
    for (const Case& c : cases) {
        DrawList list;
        const MeshDrawStats s = draw(engine::meshes::box({1, 1, 1}), turned(c.euler), list);
        EXPECT_EQ(s.culled, c.culled) << c.what;
        EXPECT_EQ(s.drawn, c.drawn) << c.what;
        EXPECT_EQ(triangles(list), c.drawn) << c.what;
        for (const auto& command : list.commands())
            for (std::size_t t = 0; t < command.indices.size(); t += 3) EXPECT_LT(screenArea(command, t), 0) << c.what;
    }

    // With culling off the back faces are drawn too; a mirroring scale keeps fronts in front.
    DrawList all;
    MeshDrawOptions noCulling;
    noCulling.cullBackFaces = false;
    EXPECT_EQ(draw(engine::meshes::box({1, 1, 1}), turned({25, 40, 0}), all, {}, unlit(), noCulling).drawn, 12);
    DrawList mirrored;
    EXPECT_EQ(draw(engine::meshes::box({1, 1, 1}), glm::scale(turned({25, 40, 0}), Vec3(-1, 1, 1)), mirrored).drawn, 6);
}

TEST(MeshDrawing, TrianglesGoFarToNearAndPartsSplitIntoCommands) {
    // Two cards facing the camera, the near one first in the mesh, and a side-part card between.
    Mesh mesh;
    auto card = [&](int part, float z, float x) {
        const Vec3 n{0, 0, -1};
        const int a = mesh.add({{x - 0.2f, 0.2f, z}, n, {0, 0}});
        const int b = mesh.add({{x + 0.2f, 0.2f, z}, n, {1, 0}});
        const int c = mesh.add({{x + 0.2f, -0.2f, z}, n, {1, 1}});
        mesh.addTriangle(part, a, b, c);
    };
    card(Mesh::TexturedPart, 0, 0);
    card(Mesh::TexturedPart, 2, 0.5f);
    card(Mesh::SidePart, 1, -0.5f);

    DrawList list;
    const auto texture = picture();
    draw(mesh, engine::Mat4(1), list, {texture, {1, 1, 1, 1}});
    ASSERT_EQ(list.commands().size(), 3u);
    EXPECT_EQ(list.commands()[0].texture, texture) << "the far card (z = 2) first";
    EXPECT_EQ(list.commands()[1].texture, nullptr) << "then the side card (z = 1), plain";
    EXPECT_EQ(list.commands()[2].texture, texture) << "the near card last";
    // The far card is the one to the right.
    EXPECT_GT(list.commands()[0].vertices[0].position.x, list.commands()[2].vertices[0].position.x);
}

TEST(MeshDrawing, CornersAreLitByAmbientAndTheLightOnTheirNormal) {
    MeshLighting light;
    light.direction = {0, 0, 1};  // straight into the quad's front
    light.light = {0.5f, 0.5f, 0.5f, 1};
    light.ambient = {0.2f, 0.3f, 0.4f, 1};
    struct Case {
        const char* what;
        Vec3 direction;
        bool lit;
        Color expected;
    };
    const Color tint{1, 0.5f, 1, 0.8f};
    const float slant = std::cos(glm::radians(60.0f));
    const Case cases[] = {
        {"head on", {0, 0, 1}, true, {0.7f, 0.4f, 0.9f, 0.8f}},
        {"at 60 degrees", {0, -std::sin(glm::radians(60.0f)), slant}, true,
         {0.2f + 0.5f * slant, (0.3f + 0.5f * slant) * 0.5f, 0.4f + 0.5f * slant, 0.8f}},
        {"from behind: ambient only", {0, 0, -1}, true, {0.2f, 0.15f, 0.4f, 0.8f}},
        {"unlit", {0, 0, 1}, false, tint},
    };
    for (const Case& c : cases) {
        light.direction = c.direction;
        light.lit = c.lit;
        DrawList list;
        draw(engine::meshes::quad({1, 1}), engine::Mat4(1), list, {nullptr, tint}, light);
        ASSERT_EQ(list.commands().size(), 1u) << c.what;
        for (const auto& v : list.commands()[0].vertices)
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(v.color[k], c.expected[k], 1e-5f) << c.what << " channel " << k;
    }

    // Over the shoulder: the light comes from the viewer's upper left, so of a turned box the
    // face towards the camera and the top are lit more than the right side.
    const MeshLighting shoulder = MeshLighting::overTheShoulder(frontView());
    const float front = shoulder.shade({0, 0, -1}).r, top = shoulder.shade({0, 1, 0}).r, right = shoulder.shade({1, 0, 0}).r;
    EXPECT_GT(front, right);
    EXPECT_GT(top, right);
    EXPECT_NEAR(right, shoulder.ambient.r, 1e-6f);
}

TEST(MeshDrawing, SteepTexturedTrianglesAreHalvedUntilTheTextureHoldsStill) {
    // A large quad laid back 70 degrees: its far edge is much deeper than its near one.
    const engine::Mat4 laidBack = glm::translate(engine::Mat4(1), {0, 0, 1}) * turned({70, 0, 0});
    const Mesh big = engine::meshes::quad({4, 4});

    DrawList plain;
    EXPECT_EQ(draw(big, laidBack, plain).drawn, 2) << "plain colour needs no halving";
    DrawList textured;
    const MeshDrawStats s = draw(big, laidBack, textured, {picture(), {1, 1, 1, 1}});
    EXPECT_GT(s.drawn, 8);
    // The halves tile the same screen area, with no gaps and no overlaps.
    EXPECT_NEAR(totalArea(textured), totalArea(plain), totalArea(plain) * 1e-3f);

    // A looser bound halves less; a flat-on quad is never halved.
    MeshDrawOptions loose;
    loose.maxAffineError = 8;
    DrawList fewer;
    EXPECT_LT(draw(big, laidBack, fewer, {picture(), {1, 1, 1, 1}}, unlit(), loose).drawn, s.drawn);
    MeshDrawOptions shallow;
    shallow.maxSplits = 3;
    DrawList capped;
    EXPECT_EQ(draw(big, laidBack, capped, {picture(), {1, 1, 1, 1}}, unlit(), shallow).drawn, 2 * 8);
    DrawList flat;
    EXPECT_EQ(draw(big, engine::Mat4(1), flat, {picture(), {1, 1, 1, 1}}).drawn, 2);
}

TEST(MeshDrawing, TrianglesAreCutAtTheNearPlaneAndDroppedOutsideTheDepthRange) {
    // A floor under the camera reaching from behind it to well in front.
    const engine::Mat4 floor = glm::translate(engine::Mat4(1), {0, -1, -5}) * turned({90, 0, 0});
    DrawList list;
    const MeshDrawStats s = draw(engine::meshes::quad({2, 20}), floor, list);
    EXPECT_GT(s.clipped, 0);
    EXPECT_GT(s.drawn, 0);
    for (const auto& c : list.commands())
        for (const auto& v : c.vertices) {
            EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
            EXPECT_LE(v.position.y, 300.5f) << "the cut floor stays below the horizon";
        }

    // Wholly behind the camera, or past the far plane: nothing.
    DrawList none;
    EXPECT_EQ(draw(engine::meshes::box({1, 1, 1}), glm::translate(engine::Mat4(1), {0, 0, -10}), none).outside, 12);
    EXPECT_EQ(draw(engine::meshes::box({1, 1, 1}), glm::translate(engine::Mat4(1), {0, 0, 2000}), none).outside, 12);
    EXPECT_TRUE(none.commands().empty());
}
