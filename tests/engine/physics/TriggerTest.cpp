#include <gtest/gtest.h>

#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/engine/physics/PhysicsFixtures.h"

using engine::BoxCollider2D;
using engine::Rigidbody2D;
using engine::RigidbodyType2D;
using engine::Vec2;
using engine::Vec3;
using physicstest::runToNextFixedStep;
using physicstest::TriggerLog;
using physicstest::uiBox;
using Journal = std::vector<std::string>;

namespace {

// What a drag component does with exits: report the target left after release only.
class DropReporter : public engine::Component, public engine::TriggerHandler2D {
public:
    explicit DropReporter(Journal* drops) : drops_(drops) {}
    bool dragging = false;
    void onTriggerExit2D(BoxCollider2D& other) override {
        if (!dragging && other.object().compareTag("Colisor")) drops_->push_back(other.object().name());
    }

private:
    Journal* drops_;
};

// A dragged picture and two targets on a screen canvas, as in the 2D activities.
struct DragScene {
    Journal journal;
    Journal drops;
    engine::World world;
    engine::SceneObject& piece = uiBox(world, "Piece", {100, 100}, {50, 50});
    engine::SceneObject& targetA = uiBox(world, "A", {300, 100}, {80, 80});
    engine::SceneObject& targetB = uiBox(world, "B", {500, 100}, {80, 80});
    TriggerLog* pieceLog = nullptr;
    DropReporter* reporter = nullptr;

    DragScene() {
        piece.addComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
        pieceLog = &piece.addComponent<TriggerLog>(&journal, "piece");
        reporter = &piece.addComponent<DropReporter>(&drops);
        targetA.setTag("Colisor");
        targetB.setTag("Colisor");
        targetA.addComponent<TriggerLog>(&journal, "A");
        targetB.addComponent<TriggerLog>(&journal, "B");
    }
    void moveTo(Vec2 p) { piece.setPosition({p.x, p.y, 0}); }
    // Moves the piece and runs to the fixed step that sees it there; returns what was reported.
    Journal moveAndStep(Vec2 p) {
        moveTo(p);
        journal.clear();
        runToNextFixedStep(world);
        return journal;
    }
};

} // namespace

TEST(Trigger2D, DragPassingOverOneTargetAndReleasedOverAnotherReportsOnlyThatOneOnRelease) {
    DragScene s;
    s.world.frame(1.0 / 60);
    EXPECT_TRUE(s.journal.empty());

    s.reporter->dragging = true;
    EXPECT_EQ(s.moveAndStep({290, 110}), (Journal{"piece enter A", "A enter Piece"}));
    EXPECT_EQ(s.moveAndStep({400, 100}), (Journal{"piece exit A", "A exit Piece"}));
    EXPECT_EQ(s.moveAndStep({520, 90}), (Journal{"piece enter B", "B enter Piece"}));
    // Held over B: nothing more, however many steps pass.
    s.journal.clear();
    for (int i = 0; i < 10; ++i) s.world.frame(1.0 / 60);
    EXPECT_TRUE(s.journal.empty());
    EXPECT_TRUE(s.drops.empty());

    // Release: the piece jumps back to its start; the exit arrives at the next fixed step.
    s.reporter->dragging = false;
    s.moveTo({100, 100});
    s.journal.clear();
    runToNextFixedStep(s.world);
    EXPECT_EQ(s.journal, (Journal{"piece exit B", "B exit Piece"}));
    EXPECT_EQ(s.drops, (Journal{"B"}));
    EXPECT_EQ(s.pieceLog->outsideFixedSteps, 0);
}

TEST(Trigger2D, ReportsComeOnlyInFramesThatRunAFixedStep) {
    DragScene s;
    s.world.frame(0.02);  // one fixed step, nothing left over
    s.moveTo({300, 100});
    s.world.frame(0.01);  // half a step: no fixed step, so no report yet
    EXPECT_TRUE(s.journal.empty());
    const double before = s.world.time().fixedTime;
    s.world.frame(0.01);
    EXPECT_GT(s.world.time().fixedTime, before);
    EXPECT_EQ(s.journal, (Journal{"piece enter A", "A enter Piece"}));
}

TEST(Trigger2D, StayIsReportedEachFixedStepBetweenEnterAndExit) {
    Journal journal;
    engine::World world;
    auto& piece = uiBox(world, "Piece", {300, 100}, {50, 50});
    piece.addComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
    piece.addComponent<TriggerLog>(&journal, "piece", true);
    uiBox(world, "A", {300, 100}, {80, 80});
    for (int i = 0; i < 3; ++i) world.frame(0.02);
    piece.setPosition({0, 0, 0});
    world.frame(0.02);
    EXPECT_EQ(journal, (Journal{"piece enter A", "piece stay A", "piece stay A", "piece exit A"}));
}

TEST(Trigger2D, DisablingOrDeactivatingEndsThePairAtTheNextFixedStep) {
    {
        DragScene s;
        s.moveAndStep({500, 100});
        s.piece.getComponent<BoxCollider2D>()->setEnabled(false);
        s.journal.clear();
        runToNextFixedStep(s.world);
        // The piece's object is still active, so its own handlers hear it too.
        EXPECT_EQ(s.journal, (Journal{"piece exit B", "B exit Piece"}));
        s.piece.getComponent<BoxCollider2D>()->setEnabled(true);
        EXPECT_EQ(s.moveAndStep({500, 100}), (Journal{"piece enter B", "B enter Piece"}));
    }
    {
        DragScene s;
        s.moveAndStep({500, 100});
        s.piece.setActive(false);
        s.journal.clear();
        runToNextFixedStep(s.world);
        EXPECT_EQ(s.journal, (Journal{"B exit Piece"}));
    }
    {
        // A body taken out of the simulation takes its colliders with it.
        DragScene s;
        s.moveAndStep({500, 100});
        s.piece.getComponent<Rigidbody2D>()->simulated = false;
        EXPECT_EQ(s.moveAndStep({500, 100}), (Journal{"piece exit B", "B exit Piece"}));
    }
}

TEST(Trigger2D, DestroyingOneSideReportsTheExitToTheOtherAndNeverCallsTheDestroyed) {
    {
        DragScene s;
        s.moveAndStep({500, 100});
        engine::destroy(s.targetB);
        s.journal.clear();
        s.world.frame(1.0 / 60);  // the destroy is carried out at the end of this frame
        EXPECT_EQ(s.journal, (Journal{"piece exit B"}));
        runToNextFixedStep(s.world);
        runToNextFixedStep(s.world);
        EXPECT_EQ(s.journal, (Journal{"piece exit B"}));
        EXPECT_EQ(s.world.system<engine::Physics2D>()->pairCount(), 0u);
    }
    {
        DragScene s;
        s.moveAndStep({500, 100});
        engine::destroy(s.piece);
        s.journal.clear();
        s.world.frame(1.0 / 60);
        EXPECT_EQ(s.journal, (Journal{"B exit Piece"}));
    }
    {
        // Only the collider goes: the object stays, so its handlers hear the exit as well.
        DragScene s;
        s.moveAndStep({500, 100});
        engine::destroy(*s.piece.getComponent<BoxCollider2D>());
        s.journal.clear();
        s.world.frame(1.0 / 60);
        EXPECT_EQ(s.journal, (Journal{"B exit Piece", "piece exit B"}));
    }
}

TEST(Trigger2D, ClosingTheWorldEndsPairsWithoutReports) {
    Journal journal;
    {
        engine::World world;
        auto& piece = uiBox(world, "Piece", {300, 100}, {50, 50});
        piece.addComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
        piece.addComponent<TriggerLog>(&journal, "piece");
        uiBox(world, "A", {300, 100}, {80, 80}).addComponent<TriggerLog>(&journal, "A");
        world.frame(0.02);
        journal.clear();
    }
    EXPECT_TRUE(journal.empty());
}

TEST(Trigger2D, PairRuleNeedsATriggerAndAMovingBodyOfItsOwn) {
    struct Case {
        const char* what;
        bool firstTrigger, secondTrigger;
        int firstBody, secondBody;  // -1 none, else a RigidbodyType2D
        bool firstSimulated;
        bool paired;
    };
    constexpr int None = -1, Dynamic = 0, Kinematic = 1, Static = 2;
    const Case cases[] = {
        {"trigger and kinematic body", true, false, Kinematic, None, true, true},
        {"the body on the other side", true, false, None, Dynamic, true, true},
        {"two triggers, kinematic and static", true, true, Kinematic, Static, true, true},
        {"no trigger", false, false, Kinematic, Dynamic, true, false},
        {"no body", true, true, None, None, true, false},
        {"static bodies only", true, true, Static, Static, true, false},
        {"the only moving body not simulated", true, false, Kinematic, None, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Journal journal;
        engine::World world;
        auto& first = uiBox(world, "First", {100, 100}, {50, 50}, c.firstTrigger);
        auto& second = uiBox(world, "Second", {120, 100}, {50, 50}, c.secondTrigger);
        if (c.firstBody != None) {
            auto& body = first.addComponent<Rigidbody2D>();
            body.bodyType = static_cast<RigidbodyType2D>(c.firstBody);
            body.simulated = c.firstSimulated;
        }
        if (c.secondBody != None) second.addComponent<Rigidbody2D>().bodyType = static_cast<RigidbodyType2D>(c.secondBody);
        first.addComponent<TriggerLog>(&journal, "first");
        world.frame(0.02);
        EXPECT_EQ(journal, c.paired ? Journal{"first enter Second"} : Journal{});
    }
}

TEST(Trigger2D, CollidersOfOneBodyDoNotPairButAChildMovesWithItsParentsBody) {
    Journal journal;
    engine::World world;
    auto& body = uiBox(world, "Body", {100, 100}, {50, 50});
    body.addComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
    auto& part = world.createObject("Part", &body);
    part.addRect().setSizeDelta({50, 50});
    part.addComponent<BoxCollider2D>().isTrigger = true;
    part.addComponent<TriggerLog>(&journal, "part");
    uiBox(world, "Target", {400, 100}, {50, 50}, false);
    world.frame(0.02);
    EXPECT_TRUE(journal.empty());  // Body and Part overlap but share the body

    body.setPosition({400, 100, 0});
    world.frame(0.02);
    EXPECT_EQ(journal, (Journal{"part enter Target"}));
}

TEST(Trigger2D, BoxesFollowRectangleScaleAndRotation) {
    engine::World world;
    // A UI box is its rectangle (pivot included), scaled by the transform.
    auto& ui = world.createObject("Ui");
    auto& rect = ui.addRect();
    rect.setSizeDelta({100, 50});
    rect.setPivot({0, 0});
    ui.setPosition({200, 200, 0});
    ui.setLocalScale({2, 2, 1});
    auto& uiBoxCollider = ui.addComponent<BoxCollider2D>();
    EXPECT_TRUE(uiBoxCollider.overlapPoint({395, 295}));
    EXPECT_FALSE(uiBoxCollider.overlapPoint({405, 250}));
    EXPECT_FALSE(uiBoxCollider.overlapPoint({195, 250}));
    uiBoxCollider.offset = {10, 0};  // local units, so 20 pixels at this scale
    EXPECT_TRUE(uiBoxCollider.overlapPoint({415, 250}));
    uiBoxCollider.fitRect = false;  // then `size` (1 × 1 around the offset) is the box
    EXPECT_FALSE(uiBoxCollider.overlapPoint({300, 250}));
    EXPECT_TRUE(uiBoxCollider.overlapPoint({220, 200}));

    // A world box turned 45° is a diamond: a box near its corner is inside its bounds only.
    auto& diamond = world.createObject("Diamond");
    diamond.setLocalEulerAngles({0, 0, 45});
    auto& d = diamond.addComponent<BoxCollider2D>();
    auto& corner = world.createObject("Corner");
    corner.setPosition({0.9f, 0.9f, 0});
    auto& c = corner.addComponent<BoxCollider2D>();
    c.size = {0.5f, 0.5f};
    EXPECT_TRUE(d.worldQuad().bounds().overlaps(c.worldQuad().bounds()));
    EXPECT_FALSE(d.worldQuad().overlaps(c.worldQuad()));
    corner.setPosition({0.5f, 0.5f, 0});
    EXPECT_TRUE(d.worldQuad().overlaps(c.worldQuad()));
    EXPECT_TRUE(d.overlapPoint({0, 0.7f}));
    EXPECT_FALSE(d.overlapPoint({0.4f, 0.4f}));
}
