/*
 * Turns pointer presses into calls on collider handlers and checks who hears them. pick() finds
 * the object under a screen point, pointerDown() settles which object owns the press, and the
 * later drag and up go to that object wherever the pointer is. Some tests call these directly,
 * while one feeds input and runs whole frames, where beginFrame() has to come before the world's
 * frame. Handlers write to a journal, so both the calls and their order are compared. The input
 * feed outlives a test and is reset around its use.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/ColliderPointerEvents.h"
#include "engine/physics/ColliderPointerHandler.h"
#include "engine/physics/LayerMask.h"
#include "engine/input/Input.h"
#include "tests/engine/physics/PhysicsFixtures.h"

using engine::BoxCollider;
using engine::BoxCollider2D;
using engine::ColliderPointerEvents;
using engine::Vec2;
using engine::Vec3;
using Journal = std::vector<std::string>;

namespace {

// Writes each call as its label and the kind of call. The journal is borrowed and has to outlive
// any call made to this component.
class PressLog : public engine::Component, public engine::ColliderPointerHandler {
public:
    PressLog(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    void onPointerDownCollider() override { journal_->push_back(label_ + " down"); }
    void onPointerDragCollider() override { journal_->push_back(label_ + " drag"); }
    void onPointerUpCollider() override { journal_->push_back(label_ + " up"); }

private:
    Journal* journal_;
    std::string label_;
};

// A perspective main camera at z = -10 on an 800 × 600 screen, looking at a 3D box in the
// middle and, to the right, a 2D world box; a UI box in the lower-left corner.
struct PressScene {
    // Members are built in this order: the world must exist before the camera and objects made in
    // it, and the journal comes first so that it is destroyed after the handlers pointing at it.
    Journal journal;
    engine::World world;
    engine::Camera& camera = physicstest::mainCamera(world, {0, 0, -10}, {0, 0, 800, 600});
    engine::SceneObject& cube = world.createObject("Cube");
    engine::SceneObject& card = world.createObject("Card");
    engine::SceneObject& button = physicstest::uiBox(world, "Button", {50, 50}, {60, 60});
    ColliderPointerEvents& events = *world.system<ColliderPointerEvents>();

    PressScene() {
        // Centred on the origin, so it reaches from -1 to 1 on each axis; the card below covers x
        // from 4 to 6.
        cube.addComponent<BoxCollider>().size = {2, 2, 2};
        cube.addComponent<PressLog>(&journal, "cube");
        card.setPosition({5, 0, 0});
        card.addComponent<BoxCollider2D>().size = {2, 2};
        card.addComponent<PressLog>(&journal, "card");
        button.addComponent<PressLog>(&journal, "button");
    }
    // Lets the tests name world points and get the pixel the camera shows them at.
    Vec2 screenOf(Vec3 p) const { return Vec2(camera.worldToScreenPoint(p)); }
};

} // namespace

TEST(ColliderPointer, PickFindsUiBoxesFirstThenTheNearestThroughTheMainCamera) {
    PressScene s;
    EXPECT_EQ(ColliderPointerEvents::pick(s.world, s.screenOf({0, 0, 0})), &s.cube);
    EXPECT_EQ(ColliderPointerEvents::pick(s.world, s.screenOf({5, 0.5f, 0})), &s.card);
    EXPECT_EQ(ColliderPointerEvents::pick(s.world, {50, 50}), &s.button);
    // x = 2.5 falls in the gap between the cube, which ends at 1, and the card, which starts at 4.
    EXPECT_EQ(ColliderPointerEvents::pick(s.world, s.screenOf({2.5f, 0, 0})), nullptr);

    // Something nearer in front of the cube wins, unless it is on the Ignore Raycast layer.
    auto& shield = s.world.createObject("Shield");
    // 5 units from the camera, while the cube's front face at z = -1 is 9 away.
    shield.setPosition({0, 0, -5});
    shield.addComponent<BoxCollider2D>().size = {1, 1};
    EXPECT_EQ(ColliderPointerEvents::pick(s.world, s.screenOf({0, 0, 0})), &shield);
    shield.setLayer(engine::LayerMask::IgnoreRaycast);
    EXPECT_EQ(ColliderPointerEvents::pick(s.world, s.screenOf({0, 0, 0})), &s.cube);

    // UI boxes need no camera; the world does.
    s.camera.object().setActive(false);
    EXPECT_EQ(ColliderPointerEvents::pick(s.world, {50, 50}), &s.button);
    // The camera reference still works out the same pixel as before; pick() finds nothing because
    // no active main camera is left to look through.
    EXPECT_EQ(ColliderPointerEvents::pick(s.world, s.screenOf({0, 0, 0})), nullptr);
}

TEST(ColliderPointer, DownDragAndUpGoToThePressedObject) {
    PressScene s;
    s.events.pointerDown(s.world, s.screenOf({0, 0, 0}));
    // Takes no position: the object was settled by pointerDown().
    s.events.pointerDrag(s.world);
    s.events.pointerUp(s.world);
    EXPECT_EQ(s.journal, (Journal{"cube down", "cube drag", "cube up"}));

    // A press on nothing calls nobody; a disabled handler hears nothing.
    s.journal.clear();
    s.events.pointerDown(s.world, {790, 590});
    // The earlier press on the cube is over, so this up must not reach it.
    s.events.pointerUp(s.world);
    s.cube.getComponent<PressLog>()->setEnabled(false);
    s.events.pointerDown(s.world, s.screenOf({0, 0, 0}));
    s.events.pointerUp(s.world);
    EXPECT_TRUE(s.journal.empty());
}

TEST(ColliderPointer, InputPressesReachHandlersInTheInputStage) {
    engine::InputFeed::reset();
    PressScene s;
    engine::InputFeed::setScreenSize({800, 600});
    auto frame = [&] {
        // Input fed since the last frame is taken up here, so it has to run before the world's
        // frame that hands it to the handlers.
        engine::InputFeed::beginFrame();
        s.world.frame(1.0 / 60);
    };
    frame();
    EXPECT_TRUE(s.journal.empty());

    engine::InputFeed::pointerDown(s.screenOf({5, 0, 0}));
    frame();
    EXPECT_EQ(s.journal, (Journal{"card down"}));
    // (10, 10) is also outside the button, which covers 20 to 80 on both axes, so no other handler
    // could take the drag.
    engine::InputFeed::pointerMove({10, 10});  // dragged off: still the card's press
    frame();
    engine::InputFeed::pointerUp({10, 10});
    frame();
    // One more frame shows that the up is reported once and that no drag follows it.
    frame();
    EXPECT_EQ(s.journal, (Journal{"card down", "card drag", "card up"}));

    // A tap inside one frame is a down and an up.
    s.journal.clear();
    engine::InputFeed::pointerDown({50, 50});
    engine::InputFeed::pointerUp({50, 50});
    frame();
    EXPECT_EQ(s.journal, (Journal{"button down", "button up"}));
    // Leaves no pointer state behind for the tests that run after this one.
    engine::InputFeed::reset();
}

TEST(ColliderPointer, OrthographicCameraPointTestsWorld2DBoxes) {
    Journal journal;
    engine::World world;
    physicstest::pixelCamera(world);
    auto& piece = world.createObject("Piece");
    piece.setPosition({200, 150, 0});
    piece.setLocalEulerAngles({0, 0, 45});
    piece.addComponent<BoxCollider2D>().size = {100, 100};
    piece.addComponent<PressLog>(&journal, "piece");
    // The turned box is a diamond reaching 70.7 pixels from its middle.
    EXPECT_EQ(ColliderPointerEvents::pick(world, {200, 215}), &piece);
    // 55 right and 55 up of the middle: inside the square drawn around the diamond, but outside
    // the diamond, as 55 + 55 is more than 70.7. A test against the bounds alone would hit.
    EXPECT_EQ(ColliderPointerEvents::pick(world, {255, 205}), nullptr);
    // 60 right of the middle is inside the turned box but outside the unturned one, which ends at
    // 50.
    world.system<ColliderPointerEvents>()->pointerDown(world, {260, 150});
    EXPECT_EQ(journal, (Journal{"piece down"}));
}
