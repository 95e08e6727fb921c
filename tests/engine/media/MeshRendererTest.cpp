#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/DirectionalLight.h"
#include "engine/media/FrameComposer.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/Png.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/view/Camera.h"
#include "tests/support/TempFolder.h"

using engine::Color;
using engine::DrawList;
using engine::MeshRenderer;
using engine::Vec3;

namespace {

// A main camera at z = -10 on an 800 × 600 screen, looking along +z.
struct MeshScene {
    engine::World world;
    MeshScene() {
        auto& o = world.createObject("Main Camera");
        o.setTag(engine::Camera::MainCameraTag);
        o.setPosition({0, 0, -10});
        o.addComponent<engine::Camera>().setPixelViewport({0, 0, 800, 600});
    }
    MeshRenderer& mesh(const std::string& name, const std::string& shape, Vec3 at, Color color, int order = 0) {
        auto& o = world.createObject(name);
        o.setPosition(at);
        auto& r = o.addComponent<MeshRenderer>();
        r.shape = shape;
        r.color = color;
        r.lit = false;
        r.sortingOrder = order;
        return r;
    }
    // The colour of each command in drawing order (plain meshes draw in their own colour).
    std::vector<Color> drawnColours() {
        DrawList list;
        engine::FrameComposer::compose(world, list, {800, 600});
        std::vector<Color> out;
        for (const auto& c : list.commands()) out.push_back(c.vertices.empty() ? Color(0) : c.vertices[0].color);
        return out;
    }
};

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

} // namespace

TEST(MeshRenderer, MeshesDrawFarToNearWithinASortingOrderAndSpritesKeepTheirPlace) {
    MeshScene s;
    s.mesh("Near", "Box", {-1, 0, 0}, kRed);
    auto& sprite = s.world.createObject("Sprite").addComponent<engine::SpriteRenderer>();
    sprite.sprite.value = engine::Texture::fromImage(engine::Image(2, 2, {255, 255, 255, 255}), "dot");
    sprite.color = {1, 1, 0, 1};
    auto& far = s.mesh("Far", "Sphere", {1, 0, 5}, kGreen);
    EXPECT_EQ(s.drawnColours(), (std::vector<Color>{kGreen, {1, 1, 0, 1}, kRed}));

    // A lower sortingOrder goes first however near; moving the far one close turns the order round.
    s.mesh("Behind all", "Box", {0, 0, -5}, kBlue, -1);
    EXPECT_EQ(s.drawnColours(), (std::vector<Color>{kBlue, kGreen, {1, 1, 0, 1}, kRed}));
    far.object().setPosition({1, 0, -3});
    EXPECT_EQ(s.drawnColours(), (std::vector<Color>{kBlue, kRed, {1, 1, 0, 1}, kGreen}));
}

TEST(MeshRenderer, ShapesComeFromTheFieldsAndAreRebuiltWhenTheyChange) {
    MeshScene s;
    auto& r = s.mesh("Thing", "Box", {0, 0, 0}, kRed);
    const auto box = r.mesh();
    ASSERT_TRUE(box);
    EXPECT_EQ(r.mesh(), box) << "built once";
    r.size = {2, 1, 1};
    const auto wider = r.mesh();
    EXPECT_NE(wider, box);
    Vec3 min, max;
    wider->bounds(min, max);
    EXPECT_EQ(max, Vec3(1, 0.5f, 0.5f));

    // An extrusion needs its picture and follows its edits.
    r.shape = "Extrusion";
    EXPECT_EQ(r.mesh(), nullptr);
    auto picture = engine::Texture::fromImage(engine::Image(8, 8, {9, 9, 9, 255}), "card");
    r.texture.value = picture;
    const auto solid = r.mesh();
    ASSERT_TRUE(solid);
    EXPECT_GT(solid->triangleCount(), 4);
    picture->editPixels().fill({0, 0, 0, 0});
    picture->markDirty();
    EXPECT_EQ(r.mesh()->triangleCount(), 4) << "a cleared picture leaves only the caps";

    // An unknown shape draws nothing and says so once.
    engine::Log::clear();
    r.shape = "Teapot";
    EXPECT_EQ(r.mesh(), nullptr);
    EXPECT_EQ(r.mesh(), nullptr);
    EXPECT_TRUE(engine::Log::contains("no shape \"Teapot\""));
    EXPECT_EQ(engine::Log::count(), 1u);

    // A mesh given in code is drawn as it is.
    auto own = std::make_shared<engine::Mesh>(engine::Mesh{});
    r.setMesh(own);
    EXPECT_EQ(r.mesh(), own);
}

// Ten bugs of one picture trace its silhouette once; on a real clock a picture still on disk is
// read on a worker and its extrusions draw nothing until it is in.
TEST(MeshRenderer, ExtrusionsOfOnePictureShareAMeshAndOnARealClockWaitForTheirPictureOffTheFrame) {
    MeshScene s;
    testsupport::TempFolder folder;
    engine::Image card(16, 16, {0, 0, 0, 0});
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x) card.setPixel(x, y, {200, 30, 30, 255});
    ASSERT_TRUE(engine::Png::writeFile(card, (folder / "card.png").string()));
    auto picture = engine::Texture::fromPngFileOnDemand(folder / "card.png");
    ASSERT_TRUE(picture && !picture->holdsPixels());
    s.world.setWaitsForBackgroundWork(false);
    auto& a = s.mesh("A", "Extrusion", {0, 0, 0}, kRed);
    auto& b = s.mesh("B", "Extrusion", {1, 0, 0}, kRed);
    auto& wider = s.mesh("Wider", "Extrusion", {2, 0, 0}, kRed);
    for (MeshRenderer* r : {&a, &b, &wider}) r->texture.value = picture;
    wider.size = {2, 1, 1};
    std::shared_ptr<const engine::Mesh> first;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!(first = a.mesh()) && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    ASSERT_TRUE(first) << "built once the worker read the picture";
    EXPECT_GT(first->triangleCount(), 4);
    EXPECT_EQ(b.mesh(), first);
    EXPECT_NE(wider.mesh(), first);
}

TEST(MeshRenderer, TheWorldsDirectionalLightShadesItsMeshes) {
    MeshScene s;
    auto& r = s.mesh("Card", "Quad", {0, 0, 0}, {1, 1, 1, 1});
    r.lit = true;
    auto& lamp = s.world.createObject("Lamp");
    auto& light = lamp.addComponent<engine::DirectionalLight>();
    light.intensity = 0.5f;
    light.ambient = {0.25f, 0.25f, 0.25f, 1};
    // Shining along +z, straight onto the quad's front, then from behind it.
    EXPECT_NEAR(s.drawnColours().at(0).r, 0.75f, 1e-5f);
    lamp.setEulerAngles({0, 180, 0});
    EXPECT_NEAR(s.drawnColours().at(0).r, 0.25f, 1e-5f);
    // Without a light of its own the world is lit over the viewer's shoulder.
    lamp.setActive(false);
    EXPECT_GT(s.drawnColours().at(0).r, 0.8f);
}
