// A box, a sphere, a rounded box and the extruded cat standing on a page, seen at an angle under a
// perspective main camera, drawn by the software renderer. The picture is kept in the build
// folder (screenshots/mesh-objects.png) to be looked at.
#include <filesystem>

#include "SdlTestSupport.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/Png.h"
#include "engine/platform/Resources.h"
#include "engine/view/Camera.h"

namespace engine::sdltest {
namespace {

class MeshPicture : public ::testing::Test {
protected:
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 540;

    void SetUp() override {
        FrontEndOptions options;
        options.headless = true;
        options.width = kWidth;
        options.height = kHeight;
        options.audio = false;
        auto created = FrontEnd::create(options);
        ASSERT_TRUE(created) << created.error();
        frontEnd = std::move(created).value();
        world = std::make_unique<World>();
    }
    void TearDown() override { world.reset(); }

    MeshRenderer& object(const std::string& name, const std::string& shape, Vec3 at, Vec3 euler, Vec3 size) {
        auto& o = world->createObject(name);
        o.setPosition(at);
        o.setEulerAngles(euler);
        auto& r = o.addComponent<MeshRenderer>();
        r.shape = shape;
        r.size = size;
        return r;
    }

    // A checker board, so the texture's perspective shows.
    static std::shared_ptr<Texture> checker(Rgba8 a, Rgba8 b, int side = 64) {
        Image image(side, side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) image.setPixel(x, y, ((x * 8 / side + y * 8 / side) % 2) ? a : b);
        return Texture::fromImage(std::move(image), "checker");
    }

    Vec2 screenOf(const Camera& camera, Vec3 p) const { return Vec2(camera.view({kWidth, kHeight}).worldToScreenPoint(p)); }

    ScopedEnv driver{"SDL_VIDEODRIVER", "dummy"};
    std::unique_ptr<FrontEnd> frontEnd;
    std::unique_ptr<World> world;
};

float brightness(Rgba8 p) { return (static_cast<float>(p.r) + p.g + p.b) / 3.0f; }

TEST_F(MeshPicture, SolidObjectsStandOnThePageLitFromOneSide) {
    auto& eye = world->createObject("Main Camera");
    eye.setTag(Camera::MainCameraTag);
    eye.setPosition({0, 2.2f, -4.2f});
    eye.setEulerAngles({24, 0, 0});
    auto& camera = eye.addComponent<Camera>();
    camera.clearColor = {0.18f, 0.2f, 0.24f, 1};

    auto& page = object("Page", "Quad", {0, 0, 0.4f}, {90, 0, 0}, {6.4f, 4.2f, 1});
    page.texture.value = checker({236, 228, 206, 255}, {222, 212, 186, 255}, 512);
    page.sortingOrder = -1;  // the page lies under everything on it

    auto& box = object("Box", "Box", {-2.1f, 0.45f, 0.3f}, {0, 35, 0}, {0.9f, 0.9f, 0.9f});
    box.texture.value = checker({250, 140, 40, 255}, {255, 200, 90, 255});
    auto& ball = object("Ball", "Sphere", {-0.55f, 0.5f, 0.9f}, {0, 20, 0}, {1, 1, 1});
    ball.texture.value = checker({40, 120, 230, 255}, {230, 240, 255, 255});
    auto& soap = object("Soap", "RoundedBox", {0.75f, 0.3f, 1.6f}, {0, -20, 0}, {1, 0.6f, 0.7f});
    soap.radius = 0.18f;
    soap.color = {0.45f, 0.8f, 0.45f, 1};
    auto& cat = object("Cat", "Extrusion", {1.9f, 0.6f, 0.3f}, {0, -35, 0}, {1.2f, 1.2f, 0.22f});
    cat.texture.value = Resources::load<Texture>("Imagens/Jogos/Game2/cat");
    ASSERT_TRUE(cat.texture);
    cat.sideColor = {0.93f, 0.62f, 0.16f, 1};

    const auto folder = std::filesystem::path(MEADOW_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    const auto file = folder / "mesh-objects.png";
    std::optional<CaptureResult> result;
    frontEnd->requestCapture(file, [&](const CaptureResult& r) { result = r; });
    frontEnd->runFrame(*world);
    ASSERT_TRUE(result && result->ok);
    PngDecodeResult png = Png::decodeFile(file);
    ASSERT_TRUE(png) << png.error;
    const Image& shot = *png.image;

    EXPECT_EQ(cat.lastDrawStats().culled > 0, true) << "the cat's far walls and back are not drawn";
    EXPECT_GT(cat.lastDrawStats().drawn, 20);

    // The box's top, its face towards the light and its shaded side differ, as on a solid.
    auto at = [&](Vec3 local, const MeshRenderer& r) {
        const Vec2 p = screenOf(camera, r.object().transformPoint(local));
        return pixelFromBottom(shot, static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const float top = brightness(at({0.1f, 0.45f, 0.1f}, box));
    const float lit = brightness(at({0.1f, 0.1f, -0.45f}, box));  // its front, turned towards the light
    const float shaded = brightness(at({0.45f, 0.1f, 0.1f}, box));  // its right side, turned away
    EXPECT_GT(top, shaded + 20);
    EXPECT_GT(lit, shaded + 10);

    // The cat's face shows its picture (yellow), lit less than the box's front since it turns away.
    const Rgba8 face = at({0, 0, -0.11f}, cat);
    EXPECT_GT(face.r, face.b + 100);
    EXPECT_GT(face.g, face.b + 60);
    EXPECT_LT(brightness(face), lit);
    const Rgba8 sky = pixelFromBottom(shot, 5, kHeight - 5);
    EXPECT_EQ(sky, (Rgba8{46, 51, 61, 255}));
}

} // namespace
} // namespace engine::sdltest
