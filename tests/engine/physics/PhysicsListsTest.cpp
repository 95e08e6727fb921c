#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Physics3D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/support/CoreFixtures.h"

using engine::BoxCollider2D;
using engine::Rigidbody2D;
using engine::RigidbodyType2D;
using physicstest::TriggerLog;
using physicstest::uiBox;
using Journal = std::vector<std::string>;

// Physics reads lists that colliders and bodies keep themselves in; these check that the lists
// follow every way a component starts and stops taking part, and that reports keep tree order.

TEST(PhysicsLists, CollidersTakePartExactlyWhileEnabledOnAnActiveObject) {
    Journal journal;
    engine::World world;
    auto* physics = world.system<engine::Physics2D>();
    auto& target = uiBox(world, "Target", {100, 100}, {50, 50});
    target.addComponent<TriggerLog>(&journal, "target");
    auto& holder = world.createObject("Holder");
    auto& piece = uiBox(world, "Piece", {100, 100}, {50, 50});
    piece.setParent(&holder);
    piece.addComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
    auto* collider = piece.getComponent<BoxCollider2D>();

    // Each step: what the target heard, and how many colliders and bodies are listed.
    auto step = [&] {
        journal.clear();
        world.frame(0.02);
        return std::make_tuple(journal, physics->listedColliders(), physics->listedBodies());
    };
    using Seen = std::tuple<Journal, std::size_t, std::size_t>;
    EXPECT_EQ(step(), (Seen{{"target enter Piece"}, 2, 1}));
    collider->setEnabled(false);
    EXPECT_EQ(step(), (Seen{{"target exit Piece"}, 1, 1}));
    collider->setEnabled(true);
    EXPECT_EQ(step(), (Seen{{"target enter Piece"}, 2, 1}));
    holder.setActive(false);  // from above: the collider and the body go together
    EXPECT_EQ(step(), (Seen{{"target exit Piece"}, 1, 0}));
    holder.setActive(true);
    EXPECT_EQ(step(), (Seen{{"target enter Piece"}, 2, 1}));

    // A copy takes part on its own; destroying the original leaves the copy listed.
    auto& copy = world.instantiate(piece);
    copy.setName("Copy");
    EXPECT_EQ(step(), (Seen{{"target enter Copy"}, 3, 2}));
    engine::destroy(holder);
    EXPECT_EQ(step(), (Seen{{"target exit Piece"}, 2, 1}));
    engine::destroy(*copy.getComponent<Rigidbody2D>());  // gone at the end of the frame
    EXPECT_EQ(step(), (Seen{{}, 2, 0}));  // then, with no moving body, the pair ends
    EXPECT_EQ(step(), (Seen{{"target exit Copy"}, 2, 0}));
    engine::destroy(copy);
    EXPECT_EQ(step(), (Seen{{}, 1, 0}));
}

TEST(PhysicsLists, CollidersAndBodiesListInTheirOwnWorldWhicheverIsCurrent) {
    engine::World a;
    auto& piece = uiBox(a, "Piece", {100, 100}, {50, 50});
    auto& body = piece.addComponent<Rigidbody2D>();
    engine::World b;
    auto* inA = a.system<engine::Physics2D>();
    auto* inB = b.system<engine::Physics2D>();
    auto listed = [](engine::Physics2D* p) { return std::make_pair(p->listedColliders(), p->listedBodies()); };
    using Listed = std::pair<std::size_t, std::size_t>;
    EXPECT_EQ(listed(inA), (Listed{1, 1}));
    piece.setActive(false);
    EXPECT_EQ(listed(inA), (Listed{0, 0}));
    piece.setActive(true);
    body.setEnabled(false);
    EXPECT_EQ(listed(inA), (Listed{1, 0}));
    EXPECT_EQ(listed(inB), (Listed{0, 0}));
    a.destroy(piece);
    a.frame(0.02);
    EXPECT_EQ(listed(inA), (Listed{0, 0}));
    EXPECT_EQ(listed(inB), (Listed{0, 0}));
}

TEST(PhysicsLists, CollidersOfAnUnloadedSceneLeaveAndTheWorldClosesWithOthersListed) {
    Journal journal;
    auto source = std::make_shared<testsupport::LambdaSceneSource>();
    source->add("Extra", [](engine::Scene& scene, std::string&) {
        auto o = engine::SceneObject::create("Extra");
        o->addRect().setSizeDelta({50, 50});
        o->addComponent<BoxCollider2D>().isTrigger = true;
        o->addComponent<engine::BoxCollider>();
        scene.addRoot(o);
        return true;
    });
    engine::Log::setSink(nullptr);  // quiet "scene opened" lines
    engine::World world;
    world.setSceneSource(source);
    auto& piece = uiBox(world, "Piece", {0, 0}, {50, 50});
    piece.addComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
    piece.addComponent<TriggerLog>(&journal, "piece");
    piece.addComponent<engine::BoxCollider>();
    piece.addComponent<engine::Rigidbody>();
    ASSERT_TRUE(world.openSceneNow("Extra", engine::LoadMode::Additive));
    world.frame(0.02);
    EXPECT_EQ(journal, (Journal{"piece enter Extra"}));
    EXPECT_EQ(world.system<engine::Physics2D>()->listedColliders(), 2u);
    EXPECT_EQ(world.system<engine::Physics3D>()->listedColliders(), 2u);

    world.unloadScene("Extra");  // closing a scene ends its pairs without reports
    world.frame(0.02);
    EXPECT_EQ(journal, (Journal{"piece enter Extra"}));
    EXPECT_EQ(world.system<engine::Physics2D>()->listedColliders(), 1u);
    EXPECT_EQ(world.system<engine::Physics3D>()->listedColliders(), 1u);
    EXPECT_EQ(world.system<engine::Physics3D>()->listedBodies(), 1u);
    engine::Log::restoreDefaultSink();
}

TEST(PhysicsLists, ReportsFollowTheTreeNotTheOrderCollidersWereEnabledIn) {
    Journal journal;
    engine::World world;
    auto& a = uiBox(world, "A", {100, 100}, {80, 80});
    auto& b = uiBox(world, "B", {100, 100}, {80, 80});
    auto& piece = uiBox(world, "Piece", {100, 100}, {50, 50});
    piece.addComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
    piece.addComponent<TriggerLog>(&journal, "piece", true);
    a.addComponent<TriggerLog>(&journal, "A", true);
    b.addComponent<TriggerLog>(&journal, "B", true);
    // A, first in the tree, is the last to be enabled.
    a.getComponent<BoxCollider2D>()->setEnabled(false);
    world.frame(0.02);
    a.getComponent<BoxCollider2D>()->setEnabled(true);
    journal.clear();
    world.frame(0.02);
    EXPECT_EQ(journal, (Journal{"A enter Piece", "piece enter A", "B stay Piece", "piece stay B"}));

    // Reordering the tree reorders the reports.
    b.setAsFirstSibling();
    journal.clear();
    world.frame(0.02);
    EXPECT_EQ(journal, (Journal{"B stay Piece", "piece stay B", "A stay Piece", "piece stay A"}));
}

TEST(PhysicsLists, BodiesMoveInTreeOrderWhateverOrderTheyWereEnabledIn) {
    engine::World world;
    auto& turning = world.createObject("Turning");
    auto& rider = world.createObject("Rider", &turning);
    rider.setLocalPosition({10, 0, 0});
    // The child's body is enabled first; the parent still moves first.
    auto& riderBody = rider.addComponent<Rigidbody2D>();
    riderBody.velocity = {100, 0};
    turning.addComponent<Rigidbody2D>().angularVelocity = 90;
    world.frame(0.02);
    // Turned 1.8° about the parent, then moved 2 along world x.
    const float turn = glm::radians(1.8f);
    EXPECT_NEAR(rider.position().x, 10 * std::cos(turn) + 2, 1e-4f);
    EXPECT_NEAR(rider.position().y, 10 * std::sin(turn), 1e-4f);
}
