// The UI snapshot that layout, hit testing and drawing share must give what a walk of the tree
// as it is now gives, after any change of shape or value, between frames or inside one; and
// each world dispatches through its own event system.
#include "tests/engine/ui/UiTestWorld.h"

#include <cmath>
#include <functional>
#include <sstream>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTree.h"
#include "tests/support/CoreFixtures.h"

using namespace uitest;
using engine::Color;
using engine::UiImage;
using engine::World;

namespace {

// One line per graphic a walk gives: its object and the state it is drawn and hit with.
std::vector<std::string> describe(const std::vector<engine::UiGraphicEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) {
        std::ostringstream line;
        line << e.graphic->object().path() << " alpha " << e.state.alpha << " scale " << e.state.canvasScale
             << (e.blocksRaycasts ? " blocks" : " lets through");
        if (const auto& c = e.state.clip) line << " clip " << c->x << "," << c->y << " " << c->width << "x" << c->height;
        out.push_back(line.str());
    }
    return out;
}

// Names in the given order. Canvases that share a name cannot be told apart here.
std::vector<std::string> names(const std::vector<engine::Canvas*>& canvases) {
    std::vector<std::string> out;
    for (const auto* c : canvases) out.push_back(c->object().name());
    return out;
}

// How often the world's own snapshot has been recorded so far. Only the difference between two
// readings matters. The world must already have its UI system, since the pointer is used
// unchecked.
std::uint64_t recordings(const World& world) { return world.system<engine::UiSystem>()->snapshot().recordings(); }

class Snapshot : public UiTest {
protected:
    // What the world's snapshot gives, beside a snapshot recorded afresh from the tree.
    void expectCurrent() {
        // A separate snapshot with nothing remembered from earlier frames, so it can only reflect
        // the tree as it is. Refreshing it does not touch the count of the world's own snapshot.
        engine::UiSnapshot fresh;
        fresh.refresh(world);
        EXPECT_EQ(describe(engine::collectGraphics(world)), describe(fresh.graphics(world)));
        EXPECT_EQ(names(engine::canvasesInDrawOrder(world)), names(fresh.canvasesInDrawOrder(world)));
    }
};

// Does one change, once, when its component next updates.
class ChangeOnUpdate : public engine::Component {
public:
    std::function<void()> change;
    void update() override {
        // The function is moved to a local before it runs, so the callback stays alive whatever it
        // does to this component. A moved-from std::function has an unspecified value, hence the
        // explicit null, set before the call so that a new change stored by the callback is kept.
        if (auto f = std::move(change)) {
            change = nullptr;
            f();
        }
    }
};

// Draws the UI at the render stage, as the front end does.
class UiDrawing : public engine::WorldSystem {
public:
    // Clears the list first, so it holds the last frame's drawing only and a test can read it once
    // the frame is over.
    void render(World& world) override {
        list.clear();
        engine::drawUi(world, list, kScreen);
    }
    // The red of the first vertex of each command, in drawing order, which serves as a name for
    // each image. Rounding to tenths lets the values be compared exactly with literals such as
    // 0.2f.
    std::vector<float> reds() const {
        std::vector<float> out;
        for (const auto& c : list.commands()) out.push_back(std::round(c.vertices.at(0).color.r * 10) / 10);
        return out;
    }
    engine::DrawList list;
};

} // namespace

// Runs a long list of changes on one tree. After each, the shared snapshot must match a fresh one,
// and it must have been recorded again exactly once if the change was one of shape and not at all
// if only values changed.
TEST_F(Snapshot, FollowsEveryChangeOfTheTreeAndRecordsAgainOnlyForChangesOfShape) {
    auto scenes = std::make_shared<testsupport::LambdaSceneSource>();
    // Built by hand as a scene, not through the fixture, so that opening it brings a canvas in
    // from outside. Its sorting order of 1 puts it between the canvases of order 0 and the higher
    // ones.
    scenes->add("Extra", [](engine::Scene& s, std::string&) {
        auto canvas = SceneObject::create("ExtraCanvas");
        canvas->addRect();
        canvas->addComponent<engine::Canvas>().sortingOrder = 1;
        auto picture = SceneObject::create("ExtraPicture");
        picture->addComponent<UiImage>();
        picture->setParent(canvas.get(), false);
        s.addRoot(canvas);
        return true;
    });
    // A scene without any UI: once it has replaced the others, both snapshots should agree on a
    // tree with nothing to draw.
    scenes->add("Elsewhere", [](engine::Scene& s, std::string&) {
        s.addRoot(SceneObject::create("Nothing"));
        return true;
    });
    world.setSceneSource(scenes);
    // The sink is static, so the default one is put back at the end of the test.
    engine::Log::setSink(nullptr);  // quiet "scene opened" lines

    SceneObject& main = makeCanvas("Main");
    SceneObject& panel = imageBox(main, "Panel", {0, 0, 400, 400});
    SceneObject& front = imageBox(panel, "Front", {10, 10, 100, 100});
    imageBox(panel, "Back", {20, 20, 100, 100});
    SceneObject& twin = imageBox(panel, "Twin", {30, 30, 100, 100});
    // The mask is 200 wide and its child 600, so the child's line in the description carries a
    // clip, which goes when the mask is switched off.
    SceneObject& window = box(main, "Window", {100, 100, 200, 200});
    window.addComponent<engine::RectMask2D>();
    SceneObject& wide = imageBox(window, "Wide", {0, 0, 600, 50});
    SceneObject& view = imageBox(main, "View", {400, 0, 300, 300});
    SceneObject& viewport = box(view, "Viewport", {10, 10, 200, 200});
    SceneObject& content = box(viewport, "Content", {0, 0, 500, 500});
    imageBox(content, "Item", {0, 0, 50, 50});
    // A second source of clipping. Its viewport reference is changed later, which alters the clip
    // without altering the tree.
    auto& scroll = view.addComponent<engine::ScrollRect>();
    scroll.content = engine::ObjectRef(content);
    scroll.viewport = engine::ObjectRef(viewport);
    SceneObject& faded = box(main, "Faded", {0, 0, 800, 600});
    // The group's alpha reaches the veil under it, so the walk must pass on state from a parent
    // that has no graphic itself.
    auto& group = faded.addComponent<engine::CanvasGroup>();
    group.alpha = 0.5f;
    imageBox(faded, "Veil", {0, 0, 800, 600});
    // A canvas nested in another, with a sorting order of its own. It becomes the head of a tree
    // when the outer canvas is switched off.
    SceneObject& inner = box(main, "Inner", {0, 0, 300, 300});
    inner.addComponent<engine::Canvas>().sortingOrder = 3;
    imageBox(inner, "Badge", {0, 0, 30, 30});
    SceneObject& overlay = makeCanvas("Overlay");
    imageBox(overlay, "Shade", {0, 0, 800, 600});
    SceneObject& holder = world.createObject("Holder");
    SceneObject& loose = imageBox(holder, "Loose", {0, 0, 10, 10});  // under no canvas: not drawn
    frame();

    // The steps run in this order on the same tree and build on each other. Front, for example,
    // moves under the window before the panel is destroyed, and later steps still use it. The step
    // that replaces all scenes must stay last, since the others hold references to the objects
    // made above.
    const struct {
        const char* what;
        std::function<void()> change;
        bool reshapes;
    } steps[] = {
        {"nothing", [] {}, false},
        {"an object goes off", [&] { panel.setActive(false); }, true},
        {"and on again", [&] { panel.setActive(true); }, true},
        {"a child moves to another parent", [&] { front.setParent(&window); }, true},
        {"a sibling moves to the front", [&] { window.setAsFirstSibling(); }, true},
        {"siblings of the same make swap", [&] { twin.setAsFirstSibling(); }, true},
        {"root canvases swap places", [&] { overlay.setAsFirstSibling(); }, true},
        {"a sorting order changes", [&] { overlay.getComponent<engine::Canvas>()->sortingOrder = 2; }, false},
        {"a group fades and lets events through",
         [&] {
             // Both are values read at each walk, so the description changes while the recorded
             // shape still holds.
             group.alpha = 0.2f;
             group.blocksRaycasts = false;
         },
         false},
        {"a group ignores the groups above", [&] { group.ignoreParentGroups = true; }, false},
        {"a graphic is switched off", [&] { front.getComponent<UiImage>()->setEnabled(false); }, true},
        {"a component is added", [&] { window.addComponent<UiImage>(); }, true},
        {"a mask is switched off", [&] { window.getComponent<engine::RectMask2D>()->setEnabled(false); }, true},
        {"the viewport changes", [&] { scroll.viewport = engine::ObjectRef(content); }, false},
        {"a placed object moves", [&] { wide.setLocalPosition({5, 5, 0}); }, false},
        {"an object comes in from outside", [&] { loose.setParent(&main); }, true},
        {"an object goes out to the roots", [&] { loose.setParent(nullptr); }, true},
        {"a copy is made", [&] { world.instantiate(panel, &main); }, true},
        {"a component is destroyed", [&] { engine::destroy(*wide.getComponent<UiImage>()); }, true},
        {"an object is destroyed", [&] { engine::destroy(panel); }, true},
        {"the outer canvas goes off: the inner one heads a tree", [&] { main.getComponent<engine::Canvas>()->setEnabled(false); }, true},
        {"a canvas moves into another canvas's tree", [&] { inner.setParent(&overlay); }, true},
        {"a new canvas", [&] { imageBox(makeCanvas("Late"), "LatePicture", {0, 0, 10, 10}); }, true},
        {"a scene opens beside", [&] { world.openSceneNow("Extra", engine::LoadMode::Additive); }, true},
        {"it closes", [&] { world.unloadScene("Extra"); }, true},
        {"a scene replaces them all", [&] { world.openSceneNow("Elsewhere"); }, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Read before the change, so that a recording made during the change itself is counted
        // too.
        const std::uint64_t before = recordings(world);
        step.change();
        frame();
        expectCurrent();
        // Read after the comparison, so a needless recording caused by merely asking for the
        // graphics would show up as well. A step with several changes still costs one: the new
        // canvas also brings an object and an image, yet the difference is 1.
        EXPECT_EQ(recordings(world) - before, step.reshapes ? 1u : 0u);
    }
    engine::Log::restoreDefaultSink();
}

// Changes the tree from inside an update, after input has been handled and before drawing. The
// drawing of the same frame must show the change, and the next tap must follow the new order.
TEST_F(Snapshot, WhatAnUpdateChangesIsDrawnThatFrameAndHitTheNext) {
    auto drawing = std::make_shared<UiDrawing>();
    world.addSystem(drawing);
    makeEventSystem();
    SceneObject& canvas = makeCanvas();
    std::vector<std::string> clicked;
    // Both buttons fill the same square, so the one later in the tree takes the tap. The red value
    // tells them apart in the drawing.
    auto button = [&](const std::string& name, float red) -> SceneObject& {
        SceneObject& o = imageBox(canvas, name, {100, 100, 200, 200});
        o.getComponent<UiImage>()->color = Color(red, 0, 0, 1);
        // The list is captured by reference and must outlive the taps. The name is copied, because
        // the parameter is gone by then.
        o.addComponent<engine::Button>().onClick.addListener([&clicked, name] { clicked.push_back(name); });
        return o;
    };
    SceneObject& back = button("Back", 0.2f);
    SceneObject& front = button("Front", 0.4f);
    auto& changer = world.createObject("Changer").addComponent<ChangeOnUpdate>();
    frame();
    EXPECT_EQ(drawing->reds(), (std::vector<float>{0.2f, 0.4f}));

    // Laid out and hit-tested at the frame's input, then reordered, added to and switched off in
    // an update before the frame is drawn.
    changer.change = [&] {
        // Front goes below Back, Late is added on top, and Back turns from 0.2 to 0.3, which gives
        // the order 0.4, 0.3, 0.6. That covers a reorder, an addition and a plain value within one
        // update.
        front.setAsFirstSibling();
        imageBox(canvas, "Late", {0, 0, 10, 10}).getComponent<UiImage>()->color = Color(0.6f, 0, 0, 1);
        back.getComponent<UiImage>()->color = Color(0.3f, 0, 0, 1);
    };
    frame();
    EXPECT_EQ(drawing->reds(), (std::vector<float>{0.4f, 0.3f, 0.6f}));
    // Back is now above Front and takes the tap. Late is drawn above both but covers only the 10 x
    // 10 corner at the origin.
    tap({200, 200});
    EXPECT_EQ(clicked, (std::vector<std::string>{"Back"}));

    // With Back inactive, the same point belongs to Front.
    changer.change = [&] { back.setActive(false); };
    frame();
    EXPECT_EQ(drawing->reds(), (std::vector<float>{0.4f, 0.6f}));
    tap({200, 200});
    EXPECT_EQ(clicked, (std::vector<std::string>{"Back", "Front"}));

    // A destroy carried out at the end of the frame is gone from that frame's drawing.
    changer.change = [&] { engine::destroy(front); };
    frame();
    EXPECT_EQ(drawing->reds(), (std::vector<float>{0.6f}));
    // Taken out by pointer, while the shared pointer here keeps the object alive until the test
    // ends.
    world.removeSystem(drawing.get());
}

// Two worlds exist at once and read the same static input feed. A frame run in one must reach that
// world's event system only, whichever world is the current one.
TEST(UiWorlds, EachWorldDispatchesThroughItsOwnEventSystem) {
    // This test has no fixture, so it clears the feed and sets the screen size itself.
    engine::InputFeed::reset();
    engine::InputFeed::setScreenSize(kScreen);
    // A world with an event system, a canvas and one button that counts its clicks. The listener
    // captures this, so a stage must stay where it was built and not be copied or moved.
    struct Stage {
        World world;
        engine::EventSystem* events = nullptr;
        SceneObject* button = nullptr;
        int clicks = 0;
        Stage() {
            events = &world.createObject("EventSystem").addComponent<engine::EventSystem>();
            SceneObject& canvas = world.createObject("Canvas");
            canvas.addComponent<engine::Canvas>();
            button = &world.createObject("Button", &canvas);
            // Far larger than the screen, so the tap at (100, 100) hits it without any exact
            // placement.
            button->addRect().setSizeDelta({4000, 4000});
            button->addComponent<UiImage>();
            button->addComponent<engine::Button>().onClick.addListener([this] { ++clicks; });
        }
        // The callback is one frame as the tap helper needs it: the feed moves on first, then this
        // world alone runs. The other world gets no frame in the meantime.
        void tap() {
            testsupport::tap(
                [this] {
                    engine::InputFeed::beginFrame();
                    world.frame(1.0 / 60);
                },
                {100, 100});
        }
    };
    // The order matters: the stage built later becomes the current world, and the inner block ends
    // its life before the first one's.
    Stage first;
    {
        Stage second;  // the current world from here on
        EXPECT_EQ(engine::EventSystem::current(), second.events);

        // The second world is current, yet the frames are the first world's, so its button must
        // get the click and its event system the selection.
        first.tap();
        EXPECT_EQ(first.clicks, 1);
        EXPECT_EQ(first.events->currentSelected(), first.button);
        EXPECT_EQ(second.events->currentSelected(), nullptr) << "the other world's dispatcher saw nothing";

        // With its own dispatcher off, a world's UI gets nothing, whatever other worlds have.
        first.events->setEnabled(false);
        // The count stays at 1. The second world's event system is still on but must not stand in
        // for this one.
        first.tap();
        EXPECT_EQ(first.clicks, 1);

        // Switched on again while the other world is current, it still serves only its own.
        first.events->setEnabled(true);
        second.tap();
        EXPECT_EQ(second.clicks, 1);
        EXPECT_EQ(second.events->currentSelected(), second.button);
        // The first world's selection has outlasted both its event system being off and the tap in
        // the other world.
        EXPECT_EQ(first.events->currentSelected(), first.button);
        EXPECT_EQ(engine::EventSystem::current(), second.events);
    }
    // The second stage is destroyed by now, so the first world's event system must be the current
    // one again and still work.
    first.tap();
    EXPECT_EQ(first.clicks, 2);
    EXPECT_EQ(engine::EventSystem::current(), first.events);
    // Leaves no pointer state behind in the static feed for the tests that follow.
    engine::InputFeed::reset();
}
