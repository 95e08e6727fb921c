// The path walker and its path, the pinch zoom and the animation starter of the AR content.
#include <gtest/gtest.h>

#include <cmath>

#include "activities/ar/EditorPoints.h"
#include "activities/ar/MovimentacaoRA.h"
#include "activities/ar/TesteZoom.h"
#include "activities/ar/Teste0102.h"
#include "engine/ar/ArCameraController.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/CameraChoice.h"
#include "engine/platform/Resources.h"
#include "engine/tween/LegacyAnimation.h"
#include "engine/view/Camera.h"
#include "tests/support/ContentFolder.h"

using engine::Log;
using engine::SceneObject;
using engine::Vec3;
using meadow::EditorPoints;
using meadow::MovimentacaoRA;

namespace {

// Builds a page holding a path and a walker as siblings, so both share one parent space. The
// members initialise in the order written: world must come first because the references below are
// made from it, and it is destroyed last.
struct Caminhada : ::testing::Test {
    engine::World world;
    SceneObject& pagina = world.createObject("Pagina");
    SceneObject& caminho = world.createObject("Caminho", &pagina);
    EditorPoints& pontos = caminho.addComponent<EditorPoints>();
    SceneObject& joaninha = world.createObject("Joaninha", &pagina);
    MovimentacaoRA* anda = nullptr;
    int eventos = 0;

    Caminhada() {
        Log::setSink(nullptr);
        Log::clear();
        // The walker is inactive before its component is added, so the fields below and each
        // test's waypoints are in place before its first step. Tests start the walk with
        // setActive(true).
        joaninha.setActive(false);
        anda = &joaninha.addComponent<MovimentacaoRA>();
        anda->ScriptPoints = pontos;
        anda->Velocidade = 4;
        anda->EventoLiberarClique.addListener([this] { ++eventos; });
    }
    ~Caminhada() override { Log::restoreDefaultSink(); }
    // Appends a waypoint in the path's local space. The name takes the list size before the
    // append, so an empty list gives P0, then P1.
    void ponto(Vec3 p) {
        SceneObject& o = world.createObject("P" + std::to_string(pontos.Objetos.size()), &caminho);
        o.setLocalPosition(p);
        pontos.Objetos.emplace_back(o);
    }
    // One step is 0.02 s, which at Velocidade 4 is 0.08 units. A distance of 2 units therefore
    // takes 25 steps.
    void passos(int n) {
        for (int i = 0; i < n; ++i) world.frame(0.02);
    }
};

} // namespace

// Three waypoints 3 units apart at 4 units a second: each is counted within 1 unit, the walk
// ends once, the object faces where it went and, with VoltaPosicao, jumps back to its start.
TEST_F(Caminhada, WalksWaypointByWaypointAndEndsOnce) {
    ponto({0, 0, 3});
    ponto({3, 0, 3});
    ponto({3, 0, 0});
    anda->VoltaPosicao = true;
    joaninha.setActive(true);
    passos(1);
    EXPECT_EQ(anda->CurrentWayPointID, 0);
    passos(24);  // 2 units walked: the first waypoint is 1 unit ahead, counted in the next step
    EXPECT_EQ(anda->CurrentWayPointID, 0);
    passos(2);
    EXPECT_EQ(anda->CurrentWayPointID, 1);
    // The waypoint is at z = 3 but counts from 1 unit away, so the walker turns off near z = 2 and
    // cuts the corner instead of touching it.
    EXPECT_LT(joaninha.position().z, 2.2f);
    // 40 steps cover 3.2 units. From about (0, 0, 2) the second waypoint is some 3.16 units off
    // and counts 1 unit earlier, so the index has moved on to 2.
    passos(40);
    EXPECT_EQ(anda->CurrentWayPointID, 2);
    const Vec3 frente = joaninha.rotation() * Vec3(0, 0, 1);
    EXPECT_NEAR(frente.y, 0.0f, 1e-4);  // upright on the page
    passos(60);
    EXPECT_EQ(eventos, 1);
    EXPECT_TRUE(anda->Parar);
    EXPECT_EQ(anda->CurrentWayPointID, 0);
    // The comparison is exact because the walker is put back in one go rather than walking home.
    EXPECT_EQ(joaninha.localPosition(), Vec3(0));
    EXPECT_EQ(joaninha.localRotation(), engine::Quat(1, 0, 0, 0));
    // Another 50 steps with Parar set must not raise the event again.
    passos(50);
    EXPECT_EQ(eventos, 1);

    anda->Parar = false;  // from outside: again from the first waypoint
    // 30 steps are 2.4 units: enough to come within 1 unit of the first waypoint, too few to reach
    // the second.
    passos(30);
    EXPECT_EQ(anda->CurrentWayPointID, 1);
}

// Each case breaks one thing: no points, an index past the end (two points allow 0 and 1), a
// negative index, or no path at all. The walker and the event count carry over between cases, so
// zero events holds for the whole run.
TEST_F(Caminhada, ABadPathIsLoggedAndStopsTheWalk) {
    const struct {
        const char* nome;
        int pontos;
        int indice;
        bool semCaminho;
        const char* log;
    } casos[] = {
        {"vazio", 0, 0, false, "o caminho não tem pontos"},
        {"indice alem", 2, 2, false, "o ponto 2 não existe (2 pontos)"},
        {"indice negativo", 2, -1, false, "o ponto -1 não existe"},
        {"sem caminho", 1, 0, true, "sem ScriptPoints"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Log::clear();
        // This empties only the list. The waypoint objects of earlier cases stay in the world but
        // are no longer on the path.
        pontos.Objetos.clear();
        // The points lie 5 units or more away, so a walk that did start would show as a changed
        // position within the three steps.
        for (int i = 0; i < c.pontos; ++i) ponto({0, 0, 5.0f + static_cast<float>(i)});
        anda->ScriptPoints = c.semCaminho ? nullptr : &pontos;
        anda->CurrentWayPointID = c.indice;
        anda->Parar = false;
        joaninha.setActive(true);
        passos(3);
        EXPECT_TRUE(Log::contains(c.log));
        EXPECT_TRUE(anda->Parar);
        EXPECT_EQ(joaninha.localPosition(), Vec3(0));
        EXPECT_EQ(eventos, 0);
    }
}

// A waypoint right where the object stands leaves no direction: no turn (no NaN), and the
// waypoint counts. A turning rate past one step's worth turns fully, never beyond.
TEST_F(Caminhada, NoTurnWithoutDirectionAndTheTurnFractionStopsAtOne) {
    joaninha.setLocalEulerAngles({0, 30, 0});
    ponto({0, 0, 0});
    ponto({-4, 0, 0});
    // 1000 a second over a 0.02 s step gives a fraction of 20, which must be held at 1. Unclamped,
    // the turn would overshoot the target heading.
    anda->VelocidadeRotacao = 1000;
    joaninha.setActive(true);
    passos(1);  // starts; walks from the next step
    passos(1);
    const engine::Quat q = joaninha.localRotation();
    EXPECT_FALSE(std::isnan(q.w) || std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z));
    // The 30 degree heading survives the step that counts the waypoint at distance zero.
    EXPECT_NEAR(joaninha.eulerAngles().y, 30, 1e-3);
    EXPECT_EQ(anda->CurrentWayPointID, 1);
    // The next waypoint lies along -x, so one step has to bring the full turn from 30 degrees.
    passos(1);
    const Vec3 frente = joaninha.rotation() * Vec3(0, 0, 1);
    EXPECT_NEAR(frente.x, -1, 1e-4);
    EXPECT_NEAR(frente.z, 0, 1e-4);
}

TEST_F(Caminhada, EditorPointsSaysWhenItsPathIsEmptyAndGathersItsChildrenDepthFirst) {
    passos(1);
    EXPECT_TRUE(Log::contains("EditorPoints em \"Pagina/Caminho\": o caminho não tem pontos"));
    SceneObject& a = world.createObject("A", &caminho);
    world.createObject("A1", &a);
    world.createObject("B", &caminho);
    // Depth first puts A1 between A and B, where breadth first would give A, B, A1. The path
    // object itself is not collected.
    pontos.coletaPontos();
    ASSERT_EQ(pontos.Objetos.size(), 3u);
    EXPECT_EQ(pontos.Objetos[0]->name(), "A");
    EXPECT_EQ(pontos.Objetos[1]->name(), "A1");
    EXPECT_EQ(pontos.Objetos[2]->name(), "B");
}

namespace {

struct Zoom : ::testing::Test {
    engine::World world;
    SceneObject& olho = world.createObject("Camera");
    engine::Camera& camera = olho.addComponent<engine::Camera>();

    Zoom() {
        Log::setSink(nullptr);
        engine::InputFeed::reset();
        engine::InputFeed::setScreenSize({1280, 720});
        olho.setTag(engine::Camera::MainCameraTag);
    }
    // Input, camera choice and log sink outlive the fixture, so they are put back for the next
    // test.
    ~Zoom() override {
        engine::InputFeed::reset();
        engine::CameraChoice::set("");
        Log::restoreDefaultSink();
    }
    void frame() {
        engine::InputFeed::beginFrame();
        world.frame(1.0 / 60);
    }
    // Two fingers 200 px apart moved to `depois` px apart.
    void pinca(float depois) {
        // The first frame sees the fingers 200 px apart, the second sees the change, and the third
        // sees them lifted. Each pinch thus counts from 200 px again: 300 gives fingers at 490 and
        // 790, a change of +100.
        engine::InputFeed::touchDown(1, {540, 360});
        engine::InputFeed::touchDown(2, {740, 360});
        frame();
        engine::InputFeed::touchMove(1, {640 - depois / 2, 360});
        engine::InputFeed::touchMove(2, {640 + depois / 2, 360});
        frame();
        engine::InputFeed::touchUp(1, {640 - depois / 2, 360});
        engine::InputFeed::touchUp(2, {640 + depois / 2, 360});
        frame();
    }
};

} // namespace

TEST_F(Zoom, SpreadingZoomsInWithinTheLimitsAndNeverOnTheArCamera) {
    world.createObject("Zoom").addComponent<meadow::TesteZoom>();
    pinca(300);  // 100 px wider: 50 degrees less
    EXPECT_NEAR(camera.fieldOfView, 10, 1e-3);
    pinca(200);  // no change of distance
    pinca(100);  // 100 px closer: 50 degrees more
    EXPECT_NEAR(camera.fieldOfView, 60, 1e-3);
    // Each of these closes by 200 px, adding 100 degrees: 60 becomes 160, then 260, which is held
    // at 179.9.
    pinca(0);
    pinca(0);
    EXPECT_NEAR(camera.fieldOfView, 179.9f, 1e-3);
    camera.orthographic = true;
    camera.orthographicSize = 5;
    pinca(400);
    EXPECT_NEAR(camera.orthographicSize, 0.1f, 1e-5);
}

TEST_F(Zoom, TheArCameraKeepsItsFieldOfView) {
    engine::CameraChoice::set("none");
    olho.addComponent<engine::ArCameraController>();
    world.createObject("Zoom").addComponent<meadow::TesteZoom>();
    frame();
    // Read after one frame, so whatever the components set on starting is not mistaken for zoom.
    const float antes = camera.fieldOfView;
    pinca(400);
    EXPECT_EQ(camera.fieldOfView, antes);
    EXPECT_TRUE(Log::contains("TesteZoom: a câmera principal é a câmera AR"));
    engine::ArCameraController::setNoCameraHook(nullptr);
}

TEST(Teste0102, PlaysWalkInPlaceOfFly) {
    scenetest::ContentFolder content;
    for (const char* nome : {"fly", "walk"})
        content.write(std::string("Resources/Animacoes/") + nome + ".json",
                      R"({"length": 1, "loop": true, "curves": [{"property": "localPosition.y", "keys": [[0, 0], [1, 1]]}]})");
    engine::World world;
    SceneObject& abelha = world.createObject("Abelha");
    abelha.setActive(false);
    auto& animacao = abelha.addComponent<engine::LegacyAnimation>();
    // With automatic play off, only Teste0102 can start a clip. Both clips loop, and fly comes
    // first in the list, so finding walk playing shows it was picked by choice and not by
    // position.
    animacao.playAutomatically = false;
    animacao.clips = {engine::Resources::load<engine::AnimationClip>("Animacoes/fly"),
                      engine::Resources::load<engine::AnimationClip>("Animacoes/walk")};
    abelha.addComponent<meadow::Teste0102>();
    abelha.setActive(true);
    world.frame(1.0 / 60);
    EXPECT_TRUE(animacao.isPlaying("walk"));
}
