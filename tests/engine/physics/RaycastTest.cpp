/*
 * Casts rays through small worlds of box colliders and checks which object comes back, at what
 * distance, point and normal. The raycast call takes no world, so a test builds its `World` before
 * casting. The `box` helper places the targets, and `hitName` turns a result into text so that
 * hits and misses compare the same way. The tests go from picking the nearest box, through turned,
 * scaled and offset boxes, to filtering by layer and active state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

using engine::BoxCollider;
using engine::LayerMask;
using engine::Physics;
using engine::Ray;
using engine::Vec3;

namespace {

BoxCollider& box(engine::World& world, const char* name, Vec3 position, Vec3 size = {1, 1, 1}) {
    auto& o = world.createObject(name);
    o.setPosition(position);
    auto& c = o.addComponent<BoxCollider>();
    c.size = size;
    return c;
}

// A miss becomes "(none)", so an empty optional is not dereferenced and a failed check prints
// names.
std::string hitName(const std::optional<engine::RaycastHit>& hit) { return hit ? hit->object->name() : "(none)"; }

} // namespace

TEST(Raycast, NearestHitWithPointNormalAndDistance) {
    engine::World world;
    // Far is created before Near, so returning the first box created would fail the test.
    box(world, "Far", {0, 0, 10}, {2, 2, 2});
    box(world, "Near", {0, 0, 5}, {2, 2, 2});
    // Aside is closest in z but spans x 4.5 to 5.5, so a ray along x = 0 passes it.
    box(world, "Aside", {5, 0, 2});
    const Ray ray({0, 0, 0}, {0, 0, 1});

    const auto hit = Physics::raycast(ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Near");
    EXPECT_EQ(hit->collider.get(), hit->object->getComponent<BoxCollider>());
    // Near is 2 deep around z = 5, so its front face is at 4.
    EXPECT_NEAR(hit->distance, 4, 1e-5f);
    EXPECT_NEAR(glm::distance(hit->point, Vec3(0, 0, 4)), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(hit->normal, Vec3(0, 0, -1)), 0, 1e-5f);

    EXPECT_EQ(hitName(Physics::raycast(ray, 3.9f)), "(none)");
    EXPECT_EQ(hitName(Physics::raycast(Ray({0, 0, 20}, {0, 0, 1}))), "(none)");  // all behind
    EXPECT_EQ(hitName(Physics::raycast(Ray({0, 0, 5}, {0, 0, 1}))), "Far");     // starts inside Near
    EXPECT_EQ(hitName(Physics::raycast(Ray({5, 0, -3}, {0, 0, 1}))), "Aside");
    EXPECT_EQ(hitName(Physics::raycast(Ray({0, 3, 0}, {0, 0, 1}))), "(none)");
}

TEST(Raycast, BoxesTurnScaleAndMoveWithTheirObjects) {
    struct Case {
        const char* what;
        Vec3 euler;
        Vec3 scale;
        Vec3 center;
        float rayX;
        float expected;  // distance, or < 0 for a miss
    };
    const float r2 = std::sqrt(2.0f);
    // Scaled: half of 2 times 3 puts the front face at 10 - 3 = 7. Offset: the centre moves by 1 ·
    // 2 to z = 12, and half the scaled depth is 2, which gives 10.
    const Case cases[] = {
        {"upright", {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, 0, 9},
        {"upright, beside it", {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, 1.3f, -1},
        // Turned 45° about y the box is a diamond in x/z with corners sqrt(2) from its middle.
        {"turned, at its corner", {0, 45, 0}, {1, 1, 1}, {0, 0, 0}, 0, 10 - r2},
        {"turned, off the corner", {0, 45, 0}, {1, 1, 1}, {0, 0, 0}, 1.2f, 10 - (r2 - 1.2f)},
        {"turned, reaching past the upright size", {0, 45, 0}, {1, 1, 1}, {0, 0, 0}, 1.3f, 10 - (r2 - 1.3f)},
        {"scaled", {0, 0, 0}, {3, 3, 3}, {0, 0, 0}, 2.5f, 7},
        {"centre offset in local units", {0, 0, 0}, {2, 2, 2}, {0, 0, 1}, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::World world;
        auto& collider = box(world, "Box", {0, 0, 10}, {2, 2, 2});
        collider.center = c.center;
        collider.object().setLocalEulerAngles(c.euler);
        collider.object().setLocalScale(c.scale);
        const auto hit = Physics::raycast(Ray({c.rayX, 0, 0}, {0, 0, 1}));
        if (c.expected < 0) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, c.expected, 1e-4f);
        EXPECT_NEAR(hit->point.x, c.rayX, 1e-4f);
        // Two faces meet at the diamond's corner, so the check asks for a normal that faces the
        // ray rather than for one exact direction.
        EXPECT_LT(glm::dot(hit->normal, Vec3(0, 0, 1)), 0);
        EXPECT_NEAR(glm::length(hit->normal), 1, 1e-5f);
    }
}

// The boxes stand in one line, skipped for different reasons, so the name that comes back tells
// which filter let a box through.
TEST(Raycast, IgnoreRaycastLayerMasksAndInactiveCollidersAreSkipped) {
    engine::World world;
    auto& ignored = box(world, "Ignored", {0, 0, 3});
    ignored.object().setLayer(LayerMask::IgnoreRaycast);
    auto& layer5 = box(world, "Layer5", {0, 0, 6});
    layer5.object().setLayer(5);
    auto& disabled = box(world, "Disabled", {0, 0, 7});
    disabled.setEnabled(false);
    auto& inactive = box(world, "Inactive", {0, 0, 8});
    inactive.object().setActive(false);
    box(world, "Back", {0, 0, 9});
    const Ray ray({0, 0, 0}, {0, 0, 1});

    EXPECT_EQ(hitName(Physics::raycast(ray)), "Layer5");
    EXPECT_EQ(hitName(Physics::raycast(ray, Physics::Infinity, LayerMask::AllLayers)), "Ignored");
    // Clearing bit 5 removes Layer5 at z = 6; the ray must then also pass Disabled at 7 and
    // Inactive at 8 to reach Back at 9.
    EXPECT_EQ(hitName(Physics::raycast(ray, Physics::Infinity, ~(1 << 5) & LayerMask::DefaultRaycastLayers)), "Back");
    EXPECT_EQ(hitName(Physics::raycast(ray, Physics::Infinity, 1 << 5)), "Layer5");
}
