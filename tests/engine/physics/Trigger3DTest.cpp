/*
 * Moves box colliders in and out of each other and checks the enter and exit reports, then tests
 * the oriented box overlap directly. `TriggerLog3D` turns callbacks into text lines in a journal
 * owned by the test. A move made by code is noticed during the next `world.frame`, so the tests
 * change a position, run one frame and then compare the journal.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics3D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerHandler.h"
#include "tests/engine/physics/PhysicsFixtures.h"

using engine::BoxCollider;
using engine::OrientedBox;
using engine::Rigidbody;
using engine::Vec3;
using Journal = std::vector<std::string>;

namespace {

// Holds a raw pointer to the journal, so a test declares its journal before the world: locals are
// destroyed in reverse order, and the log components go first.
class TriggerLog3D : public engine::Component, public engine::TriggerHandler {
public:
    TriggerLog3D(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    void onTriggerEnter(BoxCollider& other) override { note("enter", other); }
    void onTriggerExit(BoxCollider& other) override { note("exit", other); }

private:
    void note(const char* what, BoxCollider& other) {
        // An enter must come from within a fixed step, while an exit is accepted at any time. The
        // name is read from `other` during the call, so that object must still be usable even when
        // its destruction causes the exit.
        EXPECT_TRUE(engine::World::current().time().inFixedStep || what == std::string("exit"));
        journal_->push_back(label_ + " " + what + " " + other.object().name());
    }
    Journal* journal_;
    std::string label_;
};

engine::SceneObject& cube(engine::World& world, const char* name, Vec3 position, Vec3 size, bool trigger) {
    auto& o = world.createObject(name);
    o.setPosition(position);
    auto& c = o.addComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return o;
}

} // namespace

TEST(Trigger3D, DraggedObjectLeavingTheDropAreaOnReleaseIsReportedThenAndOnDestroy) {
    Journal journal;
    engine::World world;
    auto& toy = cube(world, "Toy", {0, 0, 0}, {1, 1, 1}, false);
    // The toy brings the body and the area brings the trigger; together they meet the pair rule.
    // Being kinematic, the toy moves only when its position is set.
    toy.addComponent<Rigidbody>().isKinematic = true;
    toy.addComponent<TriggerLog3D>(&journal, "toy");
    auto& area = cube(world, "Area", {5, 0, 0}, {2, 2, 2}, true);
    area.setTag("Colisor");

    world.frame(0.02);
    // The toy now spans x 3.7 to 4.7 and the area starts at 4, so they overlap.
    toy.setPosition({4.2f, 0.5f, 0.3f});  // dragged into the area
    world.frame(0.02);
    EXPECT_EQ(journal, (Journal{"toy enter Area"}));
    EXPECT_TRUE(world.system<engine::Physics3D>()->isTouching(*toy.getComponent<BoxCollider>(),
                                                              *area.getComponent<BoxCollider>()));
    toy.setPosition({0, 0, 0});  // released: back to the start
    world.frame(0.02);
    EXPECT_EQ(journal, (Journal{"toy enter Area", "toy exit Area"}));

    toy.setPosition({5, 0, 0});
    world.frame(0.02);
    // Drops the second enter, so that what follows comes from the destruction alone.
    journal.clear();
    engine::destroy(area);
    world.frame(0.02);
    EXPECT_EQ(journal, (Journal{"toy exit Area"}));
    EXPECT_EQ(world.system<engine::Physics3D>()->pairCount(), 0u);
}

TEST(Trigger3D, PairsNeedATriggerAndABodyOfTheirOwn) {
    Journal journal;
    engine::World world;
    auto& a = cube(world, "A", {0, 0, 0}, {1, 1, 1}, true);
    a.addComponent<TriggerLog3D>(&journal, "a");
    // A ends at x = 0.5 and B starts at 0, so the boxes overlap from the start and the missing
    // body is the one thing that keeps them from pairing.
    cube(world, "B", {0.5f, 0, 0}, {1, 1, 1}, false);
    world.frame(0.02);
    EXPECT_TRUE(journal.empty());  // no body on either side

    auto& body = a.addComponent<Rigidbody>();
    body.isKinematic = true;
    world.frame(0.02);
    EXPECT_EQ(journal, (Journal{"a enter B"}));

    // A non-kinematic body moves by its velocity and leaves.
    body.isKinematic = false;
    // One step moves A by 100 · 0.02 = 2, to x 1.5 to 2.5, past B's end at 1. The exit in the same
    // frame shows that bodies move before overlaps are compared.
    body.velocity = {100, 0, 0};
    world.frame(0.02);
    EXPECT_EQ(journal, (Journal{"a enter B", "a exit B"}));
    EXPECT_NEAR(a.position().x, 2, 1e-4f);
}

TEST(Trigger3D, OrientedBoxOverlap) {
    // Needs a living world, since it uses the current one. The box is returned by value and stays
    // as it was when built.
    auto box = [](Vec3 position, Vec3 euler, Vec3 scale) {
        engine::World& world = engine::World::current();
        auto& o = world.createObject("Box");
        o.setPosition(position);
        o.setLocalEulerAngles(euler);
        o.setLocalScale(scale);
        return o.addComponent<BoxCollider>().worldBox();
    };
    struct Case {
        const char* what;
        Vec3 position, euler, scale;
        bool overlaps;
    };
    // Against a unit cube turned 45° about z at the origin (a diamond in x/y, 0.707 to a corner).
    const Case cases[] = {
        {"inside its bounds, off the diamond", {0.9f, 0.9f, 0}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, false},
        {"on the diamond's edge", {0.5f, 0.5f, 0}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true},
        {"above it", {0, 0, 0.8f}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, false},
        {"turned so edges cross", {0.95f, 0, 0.6f}, {45, 0, 0}, {0.6f, 0.6f, 0.6f}, true},
        {"flat, beside it", {0.8f, 0, 0}, {0, 0, 0}, {0.1f, 1, 0}, false},
        {"flat, through it", {0.6f, 0, 0}, {0, 0, 0}, {0.1f, 1, 0}, true},
    };
    engine::World world;
    const OrientedBox diamond = box({0, 0, 0}, {0, 0, 45}, {1, 1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // First case: the corner nearest the origin is (0.65, 0.65), inside the diamond's bounds
        // of 0.707, but 0.92 out along the diagonal where the diamond's side is at 0.5.
        const OrientedBox other = box(c.position, c.euler, c.scale);
        EXPECT_EQ(diamond.overlaps(other), c.overlaps);
        // Asked both ways, because the answer must not depend on whose axes are tested first.
        EXPECT_EQ(other.overlaps(diamond), c.overlaps);
    }
    // Two flat squares side by side in a turned plane part only along their own sides.
    const Vec3 side = Vec3(glm::cos(glm::radians(30.0f)), glm::sin(glm::radians(30.0f)), 0);
    const OrientedBox left = box({0, 0, 0}, {0, 0, 30}, {1, 1, 0});
    // The squares are 1 wide, so centres 1.1 apart leave a gap of 0.1, and 0.9 apart they share
    // 0.1.
    EXPECT_FALSE(left.overlaps(box(side * 1.1f, {0, 0, 30}, {1, 1, 0})));
    EXPECT_TRUE(left.overlaps(box(side * 0.9f, {0, 0, 30}, {1, 1, 0})));
    EXPECT_TRUE(diamond.contains({0, 0.7f, 0.4f}));
    // The diamond holds points with |x| + |y| up to 0.707; here the sum is 0.8.
    EXPECT_FALSE(diamond.contains({0.4f, 0.4f, 0}));
}
