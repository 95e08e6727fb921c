/*
 * Runs worlds in frames of 0.02 s, one fixed step at a time, and compares where `Rigidbody2D`
 * objects end up. The first test drives body types and constraints through a table with the same
 * start and velocity; the second covers a body left at its defaults, one moved by code while
 * frozen, and a disabled one.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

using engine::Rigidbody2D;
using engine::RigidbodyConstraints2D;
using engine::RigidbodyType2D;
using engine::Vec2;
using engine::Vec3;

TEST(Rigidbody2D, DynamicBodiesIntegrateAtFixedStepsAndFrozenAxesKeepTheirPlace) {
    struct Case {
        const char* what;
        RigidbodyType2D type;
        int constraints;
        float gravityScale;
        Vec3 expected;  // after 1 s from (10, 20, 3) with velocity (4, 6) and 90°/s
        float expectedAngle;
    };
    // With gravity -10 over 50 steps of 0.02 s (velocity first, then position): y loses 5.1.
    const Case cases[] = {
        {"free", RigidbodyType2D::Dynamic, RigidbodyConstraints2D::None, 0, {14, 26, 3}, 90},
        {"x frozen", RigidbodyType2D::Dynamic, RigidbodyConstraints2D::FreezePositionX, 0, {10, 26, 3}, 90},
        {"y frozen", RigidbodyType2D::Dynamic, RigidbodyConstraints2D::FreezePositionY, 1, {14, 20, 3}, 90},
        {"all frozen", RigidbodyType2D::Dynamic, RigidbodyConstraints2D::FreezeAll, 1, {10, 20, 3}, 0},
        {"falling", RigidbodyType2D::Dynamic, RigidbodyConstraints2D::FreezeRotation, 1, {14, 20.9f, 3}, 0},
        {"kinematic: moved by its transform only", RigidbodyType2D::Kinematic, RigidbodyConstraints2D::None, 1, {10, 20, 3}, 0},
        {"static", RigidbodyType2D::Static, RigidbodyConstraints2D::None, 1, {10, 20, 3}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::World world;
        // Gravity belongs to the world's physics system, so it has to be set again for the new
        // world of each case.
        world.system<engine::Physics2D>()->gravity = {0, -10};
        auto& parent = world.createObject("Parent");
        parent.setPosition({5, 5, 0});  // world values, whatever the parent
        auto& o = world.createObject("Body", &parent);
        o.setPosition({10, 20, 3});
        auto& body = o.addComponent<Rigidbody2D>();
        body.bodyType = c.type;
        body.constraints = c.constraints;
        body.gravityScale = c.gravityScale;
        body.velocity = {4, 6};
        body.angularVelocity = 90;
        // In the falling case step k moves y by -0.004 · k. The sum of 1 to 50 is 1275, which
        // gives -5.1, so y ends at 20 + 6 - 5.1 = 20.9. Moving before updating the velocity would
        // lose 4.9 instead.
        for (int i = 0; i < 50; ++i) world.frame(0.02);
        EXPECT_NEAR(o.position().x, c.expected.x, 1e-3f);
        EXPECT_NEAR(o.position().y, c.expected.y, 1e-3f);
        EXPECT_NEAR(o.position().z, c.expected.z, 1e-4f);
        EXPECT_NEAR(o.eulerAngles().z, c.expectedAngle, 1e-2f);
    }
}

TEST(Rigidbody2D, DefaultBodyRestsAndCodeStillMovesAFrozenBody) {
    engine::World world;
    auto& o = world.createObject("Body");
    o.setPosition({1, 2, 0});
    auto& body = o.addComponent<Rigidbody2D>();
    EXPECT_EQ(body.bodyType, RigidbodyType2D::Dynamic);
    EXPECT_EQ(body.gravityScale, 0.0f);
    for (int i = 0; i < 10; ++i) world.frame(0.02);
    // Compared exactly: a body at rest must not pick up even a rounding error from being stepped.
    EXPECT_EQ(o.position(), Vec3(1, 2, 0));

    body.constraints = RigidbodyConstraints2D::FreezeAll;
    // Freezing holds back the simulation, not `setPosition`; the new place is the one the body
    // then keeps.
    o.setPosition({7, 8, 0});
    world.frame(0.02);
    EXPECT_EQ(o.position(), Vec3(7, 8, 0));

    // A disabled body is out of the simulation.
    body.constraints = RigidbodyConstraints2D::None;
    // At this speed one step would cover 2 units, so a body still being simulated would show
    // clearly.
    body.velocity = {100, 0};
    body.setEnabled(false);
    world.frame(0.02);
    EXPECT_EQ(o.position(), Vec3(7, 8, 0));
}
