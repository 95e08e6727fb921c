// 3D objects from a scene file: drawn by their mesh renderers, picked through their box colliders,
// and out of reach where a UI button covers them.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/media/FrameComposer.h"
#include "engine/media/MeshRenderer.h"
#include "engine/physics/ColliderPointerEvents.h"
#include "engine/physics/ColliderPointerHandler.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/ui/UiImage.h"
#include "engine/view/Camera.h"
#include "tests/support/ContentFolder.h"

using engine::ColliderPointerEvents;
using engine::Vec2;
using Journal = std::vector<std::string>;

namespace {

// The button's anchors run from the middle to the right edge over the full height, so it covers
// the right half of the screen. The ball at x = 1.2 is behind it, while the cat at x = -1.2 stays
// in the open. Clicking the button switches Marker off, which is how a test can tell that the
// click arrived.
const char* kShelf = R"({
  "scene": "Shelf",
  "objects": [
    {"name": "Main Camera", "tag": "MainCamera",
     "transform": {"position": [0, 1, -5], "rotation": [10, 0, 0]},
     "components": [{"type": "Camera", "fields": {"fieldOfView": 50}}]},
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    {"name": "Sun", "transform": {"rotation": [40, 30, 0]},
     "components": [{"type": "DirectionalLight", "fields": {"intensity": 0.7, "ambient": [0.3, 0.3, 0.3, 1]}}]},
    {"name": "Cat", "transform": {"position": [-1.2, 0, 0], "rotation": [0, 30, 0]},
     "components": [
       {"type": "MeshRenderer", "fields": {"shape": "Extrusion", "texture": "Imagens/Gato", "size": [1, 1, 0.2],
                                          "sideColor": "#E09A30"}},
       {"type": "BoxCollider", "fields": {"size": [1, 1, 0.2]}}]},
    {"name": "Ball", "transform": {"position": [1.2, 0, 0]},
     "components": [
       {"type": "MeshRenderer", "fields": {"shape": "Sphere", "segments": 12, "color": [0.2, 0.4, 1, 1]}},
       {"type": "BoxCollider"}]},
    {"name": "Marker"},
    {"name": "Canvas", "rect": {},
     "components": [{"type": "Canvas"}],
     "children": [
       {"name": "Button", "rect": {"anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [
          {"type": "Image", "fields": {"sprite": "Imagens/Botao"}},
          {"type": "Button", "fields": {"onClick": [{"target": {"ref": "Marker"}, "op": "SetActive", "arg": false}]}}]}]}
  ]
})";

// Not named in the scene file; Shelf adds it to the cat and the ball once the scene is open. It
// records calls in order, so an empty journal means that neither object heard anything.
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

// Opens the shelf scene from real files and drives it with fed input. The constructor's order
// matters: the scene and its pictures are written before the source is set and the scene loaded,
// and a frame runs before the objects are looked up. The input feed is shared between tests, so it
// is reset at both ends.
struct Shelf {
    scenetest::ContentFolder content;
    engine::World world;
    Journal journal;
    engine::SceneObject* cat = nullptr;
    engine::SceneObject* ball = nullptr;

    Shelf() {
        engine::InputFeed::reset();
        engine::InputFeed::setScreenSize({800, 600});
        content.scene("Shelf", kShelf);
        content.picture("Imagens/Gato", 8, 8);
        content.picture("Imagens/Botao", 4, 4);
        world.setSceneSource(std::make_shared<engine::SceneFileSource>(content.path()));
        world.loadScene("Shelf");
        frame();
        cat = world.find("Cat");
        ball = world.find("Ball");
        // A constructor cannot use the fatal ASSERT checks, so it throws instead, before a null
        // pointer is used.
        if (!cat || !ball) throw std::runtime_error("the shelf did not open");
        cat->addComponent<PressLog>(&journal, "cat");
        ball->addComponent<PressLog>(&journal, "ball");
    }
    ~Shelf() { engine::InputFeed::reset(); }

    void frame() {
        engine::InputFeed::beginFrame();
        world.frame(1.0 / 60);
    }
    Vec2 screenOf(const engine::SceneObject& o) const {
        // The size has to match the one given to setScreenSize(), or the points worked out here
        // would not be where the input lands. It also needs a main camera in the scene, as the
        // result is used unchecked.
        return Vec2(engine::Camera::mainIn(world)->view({800, 600}).worldToScreenPoint(o.position()));
    }
    // Down and up are fed in separate frames at the same point, so a handler hears a down and an
    // up with no drag between them.
    void tap(Vec2 at) {
        engine::InputFeed::pointerDown(at);
        frame();
        engine::InputFeed::pointerUp(at);
        frame();
    }
};

} // namespace

TEST(MeshPicking, SceneFileMeshesAreDrawnAndPickedThroughTheirColliders) {
    Shelf s;
    engine::DrawList list;
    // Has to come before the checks below, since the statistics tell about the last draw.
    engine::FrameComposer::compose(s.world, list, {800, 600});
    EXPECT_GT(s.cat->getComponent<engine::MeshRenderer>()->lastDrawStats().drawn, 4);
    // Both limits are loose lower bounds: they prove that the meshes were drawn without fixing an
    // exact count.
    EXPECT_GT(s.ball->getComponent<engine::MeshRenderer>()->lastDrawStats().drawn, 50);

    s.tap(s.screenOf(*s.cat));
    EXPECT_EQ(s.journal, (Journal{"cat down", "cat up"}));
    EXPECT_EQ(ColliderPointerEvents::pick(s.world, s.screenOf(*s.cat)), s.cat);
    // This corner is on the left, outside the button's half, so the empty answer comes from there
    // being no collider and not from being covered.
    EXPECT_EQ(ColliderPointerEvents::pick(s.world, {20, 580}), nullptr) << "nothing up in the corner";
}

TEST(MeshPicking, TapsAndDragsOnAButtonDoNotReachTheObjectsBehindIt) {
    Shelf s;
    const Vec2 ball = s.screenOf(*s.ball);
    // A covered point gives nothing at all: neither the ball behind nor the button in front is
    // returned.
    EXPECT_EQ(ColliderPointerEvents::pick(s.world, ball), nullptr);

    // The tap clicks the button, and the ball hears nothing.
    s.tap(ball);
    // find() passes over an object that is switched off, so not finding Marker proves that onClick
    // ran.
    EXPECT_FALSE(s.world.find("Marker")) << "the button was clicked";
    EXPECT_TRUE(s.journal.empty());

    // A drag that starts on the button and ends over the cat is the button's, not the cat's.
    engine::InputFeed::pointerDown(ball);
    s.frame();
    // The cat's point is not covered, so a drag or up that picked its object afresh would reach
    // the cat.
    engine::InputFeed::pointerMove(s.screenOf(*s.cat));
    s.frame();
    engine::InputFeed::pointerUp(s.screenOf(*s.cat));
    s.frame();
    EXPECT_TRUE(s.journal.empty());

    // A graphic that lets pointer events through, or a canvas put away, uncovers the ball.
    auto* image = s.world.find("Canvas/Button")->getComponent<engine::UiImage>();
    ASSERT_TRUE(image);
    image->raycastTarget = false;
    EXPECT_EQ(ColliderPointerEvents::pick(s.world, ball), s.ball);
    // Put back so that the next case depends on the canvas alone.
    image->raycastTarget = true;
    // Switching off the parent takes the button away with it, though the button's own settings are
    // unchanged.
    s.world.find("Canvas")->setActive(false);
    s.tap(ball);
    EXPECT_EQ(s.journal, (Journal{"ball down", "ball up"}));
}
