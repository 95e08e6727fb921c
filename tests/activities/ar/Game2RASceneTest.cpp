// Lesson 2's AR activity from its shipped scene files: on the stand-in camera movie of page 2 the
// content shows with the page, and an animal dragged when the page is lost is back at its start
// when the page is found again; the twin without a camera plays every round to the reward.
#include <gtest/gtest.h>

#include <filesystem>

#include "activities/ar/DragDrop3D.h"
#include "activities/ar/JogosRA.h"
#include "engine/ar/ArCameraController.h"
#include "engine/input/Input.h"
#include "engine/platform/CameraChoice.h"
#include "engine/view/Camera.h"
#include "shell/RegistroProgresso.h"
#include "tests/support/PointerGestures.h"
#include "tests/support/ShippedScenes.h"

namespace {

using engine::Vec2;

// Steps the shipped scenes frame by frame for a stored user and drives them with synthetic pointer
// input. A test picks a camera source if it needs one, opens a scene, waits for PodeArrastar, then
// projects objects to screen pixels to know where to press and release. The camera choice and the
// no-camera hook are static, so the destructor clears both before the next test.
struct Game2RA : testsupport::ShippedScenes {
    Game2RA() {
        engine::InputFeed::reset();
        engine::InputFeed::setScreenSize({1280, 720});
        fresh.store().setString("usuario", "ana");
        meadow::RegistroProgresso::inicializa("ana");
    }
    ~Game2RA() override {
        engine::CameraChoice::set("");
        engine::ArCameraController::setNoCameraHook(nullptr);
    }
    void frame() {
        engine::InputFeed::beginFrame();
        world.frame(1.0 / 60);
    }
    // Takes an absolute world time, not a duration; a time already past runs no frame.
    void ate(double t) {
        while (world.time().time < t) frame();
    }
    meadow::JogosRA& jogo() { return *world.findObjectOfType<meadow::JogosRA>(); }
    // The parent of Efeito is the node that hides with the page, and the names given to animal()
    // must be children of it.
    engine::SceneObject* conteudo() { return jogo().Efeito->parent(); }
    engine::SceneObject& animal(const std::string& nome) { return *conteudo()->findChild(nome); }
    Vec2 tela(const engine::SceneObject& o) {
        const engine::Vec3 p = engine::Camera::main()->worldToScreenPoint(o.position());
        return {p.x, p.y};
    }
};

TEST_F(Game2RA, OnTheCameraMovieAnAnimalDraggedWhenThePageIsLostIsBackAtItsStartWhenFound) {
    engine::CameraChoice::set((std::filesystem::path(MEADOW_SOURCE_DIR) / "content/Camera/Livro/Pagina2.mp4").string());
    ASSERT_TRUE(world.openSceneNow("Game2_RA"));
    for (int i = 0; i < 10; ++i) frame();
    auto* camera = world.findObjectOfType<engine::ArCameraController>();
    ASSERT_TRUE(camera->isTracked("Pagina2"));
    ASSERT_TRUE(conteudo()->activeSelf());
    // The movie loops every 5 s; its page is gone from about 2.1 s to 2.8 s of each loop.
    ate(5.8);
    ASSERT_TRUE(jogo().PodeArrastar);
    engine::SceneObject& gato = animal("Gato");
    // Compared in the parent's space, so wherever the page lies at the two moments does not count.
    const engine::Vec3 inicio = gato.localPosition();
    engine::InputFeed::pointerDown(tela(gato));
    frame();
    engine::InputFeed::pointerMove(tela(gato) + Vec2(60, 120));
    frame();
    ASSERT_TRUE(gato.getComponent<meadow::DragDrop3D>()->arrastando());
    // 7.25 s is 2.25 s into the second loop, inside the gap; the release below therefore happens
    // while the content is hidden.
    ate(7.25);
    EXPECT_FALSE(camera->isTracked("Pagina2"));
    EXPECT_FALSE(conteudo()->activeSelf());
    engine::InputFeed::pointerUp({900, 300});
    frame();
    // 3.8 s into the second loop, a second after the page returns.
    ate(8.8);
    ASSERT_TRUE(conteudo()->activeSelf());
    EXPECT_TRUE(gato.activeInHierarchy());
    EXPECT_FALSE(gato.getComponent<meadow::DragDrop3D>()->arrastando());
    const engine::Vec3 agora = gato.localPosition();
    EXPECT_NEAR(agora.x, inicio.x, 1e-4f);
    EXPECT_NEAR(agora.y, inicio.y, 1e-4f);
    EXPECT_NEAR(agora.z, inicio.z, 1e-4f);
}

TEST_F(Game2RA, TheTwinWithoutCameraPlaysEveryRoundToTheRewardAndRecordsIt) {
    ASSERT_TRUE(world.openSceneNow("Game2_RA_SemRA"));
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        // At most 600 frames, 10 s: a prompt that never frees dragging fails the assertion instead
        // of hanging the test.
        for (int i = 0; i < 600 && !jogo().PodeArrastar; ++i) frame();
        ASSERT_TRUE(jogo().PodeArrastar);
        const std::string nome = jogo().rodadaAtual()->NomeObjeto;
        const bool emCasa = nome == "Gato" || nome == "Cachorro";
        engine::SceneObject& casa = *conteudo()->findChild(emCasa ? "Casa" : "Lago");
        testsupport::drag([this] { frame(); }, tela(animal(nome)), tela(casa), 30);
        for (int i = 0; i < 3; ++i) frame();
        EXPECT_TRUE(jogo().Efeito->activeSelf());
        EXPECT_TRUE(animal(nome).getComponent<meadow::DragDrop3D>()->acertou());
    }
    // The reward follows the last round's ending, about a second after the drop, so the wait is
    // added to the current time.
    ate(world.time().time + 1.1);
    EXPECT_TRUE(jogo().CanvasRecompensa->activeSelf());
    const auto registro = meadow::RegistroProgresso::entradas(fresh.store().getString("atvCompletasRAana"));
    ASSERT_EQ(registro.size(), 10u);
    EXPECT_EQ(registro[1], "S");
}

} // namespace
