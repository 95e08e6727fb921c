#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/host/ArrastarSoltar.h"
#include "activities/host/UteisDidaticos.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/UiImage.h"

using engine::InputFeed;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using meadow::ArrastarSoltar;
using meadow::UteisDidaticos;

namespace {

// An 800x600 screen canvas with a piece at (100,100) 50x50 and three boxes to drop on:
// targets "Alvo1" at (500,100) and "Alvo2" at (300,100), and an untagged "Borda" at (100,400).
class Drag : public ::testing::Test {
protected:
    std::vector<std::string> reports;  // "target>piece" for each drop event; outlives the world
    engine::World world;
    SceneObject* canvas = nullptr;
    SceneObject* piece = nullptr;
    ArrastarSoltar* drag = nullptr;

    void SetUp() override {
        engine::Log::setSink(nullptr);
        InputFeed::reset();
        InputFeed::setScreenSize({800, 600});
        UteisDidaticos::ColisorAndObjeto = {};
        world.createObject("EventSystem").addComponent<engine::EventSystem>();
        canvas = &world.createObject("Canvas");
        canvas->addRect();
        canvas->addComponent<engine::Canvas>();
        target("Alvo1", {500, 100}, "Colisor");
        target("Alvo2", {300, 100}, "Colisor");
        target("Borda", {100, 400}, "Untagged");
        piece = &box("Peca", {100, 100});
        piece->addComponent<engine::UiImage>();
        piece->addComponent<engine::BoxCollider2D>();
        piece->addComponent<engine::Rigidbody2D>().bodyType = engine::RigidbodyType2D::Kinematic;
        drag = &piece->addComponent<ArrastarSoltar>();
        drag->EventoSoltar.addListener([this] {
            reports.push_back(UteisDidaticos::ColisorAndObjeto[0]->name() + ">" + UteisDidaticos::ColisorAndObjeto[1]->name());
        });
    }
    void TearDown() override {
        InputFeed::reset();
        engine::Log::restoreDefaultSink();
    }

    SceneObject& box(const std::string& name, Vec2 at) {
        SceneObject& o = world.createObject(name, canvas);
        auto& r = o.addRect();
        r.setAnchors({0, 0}, {0, 0});
        r.setPivot({0, 0});
        r.setSizeDelta({50, 50});
        r.setAnchoredPosition(at);
        return o;
    }
    void target(const std::string& name, Vec2 at, const std::string& tag) {
        SceneObject& o = box(name, at);
        o.setTag(tag);
        o.addComponent<engine::BoxCollider2D>().isTrigger = true;
    }

    void frame() {
        InputFeed::beginFrame();
        world.frame(1.0 / 60);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    Vec2 at() const { return Vec2(piece->position()); }

    // Presses on the piece, moves through the points (held a few frames at each), releases at
    // the last. With `quick`, the last move comes in the release frame.
    void dragThrough(std::vector<Vec2> points, bool quick = false) {
        const Vec2 grab{125, 125};
        InputFeed::pointerDown(grab);
        frame();
        for (std::size_t i = 0; i < points.size(); ++i) {
            InputFeed::pointerMove(grab + points[i]);
            if (quick && i + 1 == points.size()) break;
            frames(4);
        }
        InputFeed::pointerUp(grab + points.back());
        frame();
        frames(4);  // the fixed steps that carry out the release and report it
    }
};

} // namespace

TEST_F(Drag, FollowsTheFingerAndReportsOnlyTheTargetUnderItAtReleaseThenGoesBack) {
    InputFeed::pointerDown({125, 125});
    frame();
    InputFeed::pointerMove({325, 135});
    frames(4);
    EXPECT_EQ(at(), Vec2(300, 110)) << "moved as far as the finger";
    EXPECT_TRUE(drag->arrastando());
    InputFeed::pointerMove({525, 125});  // off Alvo2 and onto Alvo1 while dragging: nothing yet
    frames(4);
    EXPECT_TRUE(reports.empty());
    InputFeed::pointerUp({525, 125});
    frames(5);
    EXPECT_EQ(reports, std::vector<std::string>{"Alvo1>Peca"});
    EXPECT_EQ(at(), Vec2(100, 100));
    EXPECT_FALSE(engine::Input::multiTouchEnabled()) << "one finger drives the app once a drag piece started";

    reports.clear();
    dragThrough({{200, 200}});  // over nothing
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(at(), Vec2(100, 100));
}

TEST_F(Drag, AQuickDropIsReportedExactlyAsASlowOne) {
    // The final move arrives in the release frame: onto Alvo1 ...
    dragThrough({{200, 0}, {400, 0}}, true);
    EXPECT_EQ(reports, std::vector<std::string>{"Alvo1>Peca"});
    EXPECT_EQ(at(), Vec2(100, 100));
    // ... and off Alvo2 onto empty ground: Alvo2 was left while dragging, nothing is reported.
    reports.clear();
    dragThrough({{200, 0}, {200, 200}}, true);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(at(), Vec2(100, 100));
}

TEST_F(Drag, FicaPosicaoStaysWhereReleasedAndReportsNothing) {
    drag->FicaPosicao = true;
    frame();  // start: Volta stays empty
    EXPECT_FALSE(drag->Volta);
    dragThrough({{400, 0}});
    EXPECT_EQ(at(), Vec2(500, 100));
    EXPECT_TRUE(reports.empty());
}

TEST_F(Drag, BloqueiaArrastarDoesNotMoveButStillComesToTheFront) {
    drag->BloqueiaArrastar = true;
    piece->setSiblingIndex(0);
    dragThrough({{400, 0}});
    EXPECT_EQ(at(), Vec2(100, 100));
    EXPECT_EQ(piece->siblingIndex(), static_cast<int>(canvas->childCount()) - 1);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Drag, TesouraReportsEveryColliderItLeavesAlsoWhileDragging) {
    drag->Tesoura = true;
    InputFeed::pointerDown({125, 125});
    frame();
    InputFeed::pointerMove({125, 425});  // onto the untagged Borda
    frames(4);
    InputFeed::pointerMove({325, 125});  // off it, onto Alvo2
    frames(4);
    EXPECT_EQ(reports, std::vector<std::string>{"Borda>Peca"});
    InputFeed::pointerUp({325, 125});
    frames(5);
    EXPECT_EQ(reports, (std::vector<std::string>{"Borda>Peca", "Alvo2>Peca"}));
}

TEST_F(Drag, SomenteYKeepsTheColumnAndSegueCursorPutsItUnderTheFinger) {
    drag->somenteY = true;
    drag->FicaPosicao = true;
    dragThrough({{200, 150}});
    EXPECT_EQ(at(), Vec2(100, 250));

    drag->somenteY = false;
    drag->SegueCursor = true;
    InputFeed::pointerDown({125, 275});
    frame();
    InputFeed::pointerMove({400, 500});
    frames(2);
    EXPECT_EQ(at(), Vec2(400, 500));
    InputFeed::pointerUp({400, 500});
    frames(3);
}

TEST_F(Drag, OnAScaledCanvasItStillFollowsTheFinger) {
    canvas->addComponent<engine::CanvasScaler>().scaleFactor = 2;  // a canvas unit is two pixels
    drag->FicaPosicao = true;
    frame();
    ASSERT_EQ(at(), Vec2(200, 200));
    InputFeed::pointerDown({250, 250});
    frame();
    InputFeed::pointerMove({350, 310});
    frames(3);
    EXPECT_EQ(at(), Vec2(300, 260));
    EXPECT_EQ(piece->rect()->anchoredPosition(), Vec2(150, 130));
    InputFeed::pointerUp({350, 310});
    frames(3);
}
