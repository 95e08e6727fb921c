/*
 * Checks how a camera turns world points into screen points and back, which part of the screen it
 * covers, and which camera counts as the main one. Screen points hold pixels in x and y, with y
 * growing upwards, and the depth in front of the camera in z. The projection tests first compare a
 * few points worked out by hand, then send a shared set of points through the camera and back from
 * a turned position.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "tests/engine/physics/PhysicsFixtures.h"

using engine::Camera;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;

namespace {

// A failure is reported at these lines and not at the caller's, which is why the loops below name
// their point with SCOPED_TRACE.
void expectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

const Vec3 kWorldPoints[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5f, 12}, {10, -7, 40}, {0.25f, 0.25f, -2}, {-3, -3, 100}};

} // namespace

TEST(Camera, PerspectiveProjectsByFieldOfViewAndRoundTrips) {
    engine::World world;
    auto& camera = physicstest::mainCamera(world, {0, 0, -10}, {0, 0, 800, 600});
    camera.fieldOfView = 90;

    // Straight ahead is the middle; tan(45°) = 1 puts y = depth on the top edge.
    expectNear(camera.worldToScreenPoint({0, 0, 0}), {400, 300, 10}, 1e-3f);
    expectNear(camera.worldToScreenPoint({0, 10, 0}), {400, 600, 10}, 1e-3f);
    // At depth 10 the half height is 10, so the half width is 10 * 800 / 600 = 13.33, and that
    // lands on the left edge.
    expectNear(camera.worldToScreenPoint({-10 * 800.0f / 600, 0, 0}), {0, 300, 10}, 1e-3f);
    // At depth 40 the half height is 40; y = 20 is half of it, so 300 + 150 = 450.
    expectNear(camera.worldToScreenPoint({0, 20, 30}), {400, 450, 40}, 1e-3f);

    // From an odd place and angle, each point comes back from its screen point.
    camera.object().setPosition({1, 2, -10});
    camera.object().setLocalEulerAngles({10, 20, 5});
    camera.fieldOfView = 60;
    // A viewport away from the corner makes the round trip cover its offset too.
    camera.setPixelViewport({100, 50, 640, 480});
    for (const Vec3 p : kWorldPoints) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y << "," << p.z);
        const Vec3 screen = camera.worldToScreenPoint(p);
        // The tolerance grows with depth, as float rounding does.
        expectNear(camera.screenToWorldPoint(screen), p, 1e-3f * std::max(1.0f, std::abs(screen.z)));
        // The ray through that screen point passes through the point.
        const engine::Ray ray = camera.screenPointToRay({screen.x, screen.y});
        if (screen.z > camera.nearClipPlane) {
            // The dot product is a distance along the ray only because the direction has length 1.
            const float along = glm::dot(p - ray.origin, ray.direction);
            expectNear(ray.point(along), p, 2e-3f * std::max(1.0f, screen.z));
        }
    }
}

TEST(Camera, OrthographicShowsOrthographicSizeHalfHeightsAndRoundTrips) {
    engine::World world;
    auto& camera = physicstest::pixelCamera(world);
    // One unit is one pixel here: the world plane reads as screen pixels.
    expectNear(camera.worldToScreenPoint({100, 100, 0}), {100, 100, 10}, 1e-3f);
    expectNear(camera.worldToScreenPoint({800, 600, 5}), {800, 600, 15}, 1e-3f);
    expectNear(camera.screenToWorldPoint({0, 0, 10}), {0, 0, 0}, 1e-3f);

    // Half the visible height: 10 units now fill the viewport from bottom to top.
    camera.orthographicSize = 5;
    camera.object().setPosition({0, 0, -10});
    camera.object().setLocalEulerAngles({0, 0, 30});
    for (const Vec3 p : kWorldPoints) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y << "," << p.z);
        const Vec3 screen = camera.worldToScreenPoint(p);
        expectNear(camera.screenToWorldPoint(screen), p, 1e-3f);
        const engine::Ray ray = camera.screenPointToRay({screen.x, screen.y});
        expectNear(ray.direction, camera.object().rotation() * Vec3(0, 0, 1), 1e-5f);
        // Orthographic rays run parallel and start on the near plane, so the distance along one is
        // the depth less nearClipPlane.
        expectNear(ray.point(screen.z - camera.nearClipPlane), p, 1e-3f);
    }
}

TEST(Camera, ScreenPartComesFromInputScreenSizeOrAPixelViewport) {
    engine::InputFeed::reset();
    engine::InputFeed::setScreenSize({1000, 500});
    engine::World world;
    auto& o = world.createObject("Cam");
    auto& camera = o.addComponent<Camera>();
    EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
    camera.viewport = {0.5f, 0, 0.5f, 1};
    // The right half of a 1000x500 screen: 500x500 pixels from x = 500, which brings the aspect
    // from 2 to 1.
    const Rect r = camera.pixelRect();
    EXPECT_EQ(r.x, 500);
    EXPECT_EQ(r.width, 500);
    EXPECT_EQ(r.height, 500);
    EXPECT_FLOAT_EQ(camera.aspect(), 1.0f);
    camera.setPixelViewport({0, 0, 300, 100});
    EXPECT_FLOAT_EQ(camera.aspect(), 3.0f);
    // The screen size belongs to the shared input feed, not to this world, so it is put back for
    // later tests.
    engine::InputFeed::reset();
}

TEST(Camera, MainIsTheFirstActiveEnabledCameraTaggedMainCamera) {
    engine::World world;
    EXPECT_EQ(Camera::main(), nullptr);
    auto& untagged = world.createObject("Untagged").addComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);
    auto& first = physicstest::mainCamera(world, {0, 0, 0}, {0, 0, 10, 10});
    auto& second = physicstest::mainCamera(world, {0, 0, 0}, {0, 0, 10, 10});
    EXPECT_EQ(Camera::main(), &first);
    first.setEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    second.object().setActive(false);
    // One camera is out by its component and the other by its object; the untagged one is still
    // active but never stands in.
    EXPECT_EQ(Camera::main(), nullptr);
    (void)untagged;
}
