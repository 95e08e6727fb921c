// The AR drag-and-place activity in a small scene of its own: rounds to the reward with the answer
// placed in world terms, wrong drops, which release is judged, UI buttons over the objects, the
// page lost mid-drag, missing scene data, leaving, and the no-camera fallback.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "activities/ar/DragDrop3D.h"
#include "activities/ar/JogosRA.h"
#include "activities/host/LoadingDidatico.h"
#include "activities/host/Recompensa.h"
#include "activities/host/UteisDidaticos.h"
#include "engine/ar/ArCameraController.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/CameraChoice.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/ui/Button.h"
#include "engine/view/Camera.h"
#include "navigation/Loading.h"
#include "shell/RegistroProgresso.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/PointerGestures.h"
#include "tests/support/StoreFixture.h"

using engine::Vec2;
using engine::Vec3;
using meadow::DragDrop3D;
using meadow::JogosRA;

namespace {

// A draggable: tag, box, kinematic body, DragDrop3D aiming at a place under "Lugares".
std::string arrastavel(const char* nome, Vec3 em, const char* lugar, bool certo = true) {
    // Each call yields one JSON object to be pasted into a children list. A null lugar is written
    // as a JSON null, otherwise as a reference: "LugarGato" becomes {"ref": "Lugares/LugarGato"}.
    // The body is kinematic and without gravity, so only the drag moves it.
    return engine::concat(R"({"name": ")", nome, R"(", "tag": "ObjetosArrastar", "transform": {"position": [)", em.x, ", ",
                          em.y, ", ", em.z, R"(]}, "components": [
        {"type": "BoxCollider"}, {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
        {"type": "DragDrop3D", "fields": {"PosCerto": )",
                          lugar ? engine::concat(R"({"ref": "Lugares/)", lugar, R"("})") : std::string("null"),
                          R"(, "ObjetoCerto": )", certo ? "true" : "false", "}}]}");
}

// Two rounds (Gato, Cachorro); the drop area holds two triggers on one spot; Pato rests inside
// the drop area; the sound button covers Peixe; Sapo never takes part in a check; the places
// hang under a turned, scaled parent.
std::string cena(const std::string& nome, bool comCamera) {
    // The numbers depend on each other. Casa and Casa2 span x 2 to 4 and y -1 to 1, which holds
    // Pato at (3.6, -0.6). Peixe at (-3, 2.5) projects to about (453, 516) on a 1280x720 screen,
    // the centre of BtnSom, so moving the camera or Peixe means moving the button. The scale of 2
    // on Lugares gives LugarGato a world scale of 0.5 * 2 = 1 and LugarCachorro 0.25 * 2 = 0.5;
    // the quarter turn puts both half a unit off (3, 0, 0) along y.
    return engine::concat(R"({"scene": ")", nome, R"(", "objects": [
    {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
     "components": [{"type": "Camera"})", comCamera ? R"(, {"type": "ArCameraController"})" : "", R"(]},
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    {"name": "Controle", "components": [{"type": "AudioSource", "fields": {"clip": "Audios/musica", "loop": true, "playOnAwake": true}}]},
    {"name": "Jogo", "components": [{"type": "AudioSource"}, {"type": "JogosRA", "fields": {
        "NumJogo": 1, "NumJogoDidatico": 1,
        "Lista": [{"NomeObjeto": "Gato", "Audio": "Audios/gato", "Objeto": {"ref": "Pagina/Gato"}},
                  {"NomeObjeto": "Cachorro", "Audio": "Audios/cachorro", "Animation": true}],
        "TelaLoad": {"ref": "TelaLoad"}, "CanvasTitulo": {"ref": "CanvasTitulo"},
        "CanvasRecompensa": {"ref": "CanvasRecompensa"}, "Efeito": {"ref": "Efeito"},
        "ColisorPadrao": {"ref": "Pagina/Area"}}}]},
    {"name": "Pagina", "components": [{"type": "JogosRA_VerificaObj"}], "children": [
      )", arrastavel("Gato", {-3, 0, 0}, "LugarGato"), ",\n",
                          arrastavel("Cachorro", {-3, -2.5f, 0}, "LugarCachorro"), ",\n",
                          arrastavel("Pato", {3.6f, -0.6f, 0}, "LugarGato"), ",\n",
                          arrastavel("Peixe", {-3, 2.5f, 0}, "LugarGato"), ",\n",
                          arrastavel("Sapo", {-5.5f, -2.5f, 0}, "LugarGato", false), R"(,
      {"name": "Area", "active": false, "children": [
        {"name": "Casa", "tag": "Colisor", "transform": {"position": [3, 0, 0]},
         "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2], "isTrigger": true}}]},
        {"name": "Casa2", "tag": "Colisor", "transform": {"position": [3, 0, 0]},
         "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2], "isTrigger": true}}]}]}]},
    {"name": "Lugares", "transform": {"position": [3, 0, 0], "rotation": [0, 0, 90], "scale": [2, 2, 2]}, "children": [
      {"name": "LugarGato", "transform": {"position": [0.25, 0, 0], "scale": [0.5, 0.5, 0.5]}},
      {"name": "LugarCachorro", "transform": {"position": [-0.25, 0, 0], "scale": [0.25, 0.25, 0.25]}}]},
    {"name": "Efeito", "active": false},
    {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [
      {"name": "BtnSom", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [453, 516], "sizeDelta": [120, 120]},
       "components": [{"type": "Image", "fields": {"sprite": "Imagens/botao"}}, {"type": "Button"}]},
      {"name": "BtnFechar", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [100, 650], "sizeDelta": [100, 100]},
       "components": [{"type": "Image", "fields": {"sprite": "Imagens/botao"}}, {"type": "Button"}]},
      {"name": "BtnAjuda", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [1180, 650], "sizeDelta": [100, 100]},
       "components": [{"type": "Image", "fields": {"sprite": "Imagens/botao"}}, {"type": "Button"}]}]},
    {"name": "CanvasTitulo", "active": false, "rect": {}, "components": [{"type": "Canvas", "fields": {"sortingOrder": 5}}], "children": [
      {"name": "Fundo", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, "components": [{"type": "Image"}]},
      {"name": "BtnFecharAjuda", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [1180, 650], "sizeDelta": [100, 100]},
       "components": [{"type": "Image", "fields": {"sprite": "Imagens/botao"}}, {"type": "Button"}]}]},
    {"name": "CanvasRecompensa", "active": false},
    {"name": "TelaLoad", "active": false, "components": [{"type": "Loading"}]}
  ]})");
}

// Writes its sounds, picture and four scenes to a content folder, then lets each test open one and
// step it at 60 frames per second. Tests follow one path: abre, ateArrastar, a drag, then a wait
// for the verdict and the round's ending. Verdicts are counted from the log, while log, input
// feed, camera choice and menu values are shared by the whole process, which is why they are set
// here and partly undone in the destructor.
struct DragScene : ::testing::Test {
    scenetest::ContentFolder content;
    engine::World world;

    DragScene() {
        engine::Log::setSink(nullptr);
        // Lines left by an earlier test would be counted by veredictos() and would satisfy the
        // Log::contains checks.
        engine::Log::clear();
        engine::InputFeed::reset();
        engine::InputFeed::setScreenSize({1280, 720});
        // No camera may open, whatever the machine has. Only Jogo3_RA carries an
        // ArCameraController, so the other scenes never reach the fallback by themselves.
        engine::CameraChoice::set("none");
        content.sound("Audios/gato", 8000);
        content.sound("Audios/cachorro", 8000);
        content.sound("Audios/musica", 80000);
        content.sound("Audios/SomAcertoRA");
        content.sound("Audios/SomErroRA");
        content.picture("Imagens/botao");
        content.scene("Jogo2_RA", cena("Jogo2_RA", false));
        content.scene("Jogo2_RA_SemRA", cena("Jogo2_RA_SemRA", false));
        content.scene("Jogo3_RA", cena("Jogo3_RA", true));
        content.scene("Jogo3_RA_SemRA", cena("Jogo3_RA_SemRA", false));
        world.setSceneSource(std::make_shared<engine::SceneFileSource>(content.path()));
        // Both start at values that leaving the activity changes, 0 to 1 and true to false, so a
        // test can tell that the close button wrote them.
        meadow::UteisDidaticos::NumJogoMenu = 0;
        meadow::LoadingDidatico::Menu = true;
    }
    ~DragScene() override {
        engine::CameraChoice::set("");
        engine::ArCameraController::setNoCameraHook(nullptr);
        engine::Log::restoreDefaultSink();
    }

    void abre(const char* nome = "Jogo2_RA") {
        // A failed ASSERT_TRUE leaves only this helper; the calling test goes on.
        ASSERT_TRUE(world.openSceneNow(nome));
        frame();
    }
    void frame() {
        engine::InputFeed::beginFrame();
        world.frame(1.0 / 60);
    }
    void seconds(double s) {
        // Rounds to the nearest whole frame: 0.05 s gives int(3.5) = 3 frames and 0.2 s gives 12,
        // whatever the floating-point error of the product.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) frame();
    }
    JogosRA& jogo() { return *world.findObjectOfType<JogosRA>(); }
    // By name or path from the root, active or not.
    engine::SceneObject& obj(const std::string& caminho) {
        engine::SceneObject* achado = nullptr;
        world.forEachObject(true, [&](engine::SceneObject& o) {
            // A name with a slash is compared with whole paths only, so "Pagina/Gato" cannot match
            // by name; a bare "Gato" matches either way. The callback returns false once something
            // is found, which ends the walk at the first match.
            if (o.path() == caminho || (caminho.find('/') == std::string::npos && o.name() == caminho)) achado = &o;
            return achado == nullptr;
        });
        // The exception names the missing object and fails the test, where a null result would
        // crash the run.
        if (!achado) throw std::runtime_error("no object " + caminho);
        return *achado;
    }
    DragDrop3D& arrasto(const char* nome) { return *obj(nome).getComponent<DragDrop3D>(); }
    Vec2 tela(Vec3 mundo) {
        const Vec3 p = engine::Camera::main()->worldToScreenPoint(mundo);
        return {p.x, p.y};
    }
    Vec2 tela(const char* nome) { return tela(obj(nome).position()); }
    // Until dragging is allowed (the prompt has been heard).
    void ateArrastar() {
        // Bounded at 600 frames, 10 s, so a prompt that never ends fails below instead of looping
        // forever.
        for (int i = 0; i < 600 && !jogo().PodeArrastar; ++i) frame();
        ASSERT_TRUE(jogo().PodeArrastar);
    }
    // A drag long enough for the drop area to show (0.2 s after the press).
    void arrasta(const char* nome, Vec2 ate) {
        testsupport::drag([this] { frame(); }, tela(nome), ate, 30);
    }
    // Aims at the centre of both triggers, which is half a unit away from either answer place. An
    // object found exactly on its place was therefore put there by the activity, not by the
    // pointer.
    void arrastaParaCasa(const char* nome) { arrasta(nome, tela(Vec3(3, 0, 0))); }
    // Needs a round in progress: after the last one rodadaAtual() is null. The answer changes when
    // the round does, so a test that outlives the round copies the name first.
    const char* pedido() { return jogo().rodadaAtual()->NomeObjeto.c_str(); }
    const char* outro() { return std::string(pedido()) == "Gato" ? "Cachorro" : "Gato"; }
    // Counts the verdict lines logged since the last Log::clear(), over every scene opened in
    // between.
    static std::size_t veredictos() {
        const auto linhas = engine::Log::lines();
        return static_cast<std::size_t>(std::count_if(linhas.begin(), linhas.end(), [](const std::string& l) {
            return l.find("JogosRA: OBJ > ") != std::string::npos;
        }));
    }
};

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST_F(DragScene, PlaysEveryRoundToTheRewardAndPlacesTheAnswerInWorldTerms) {
    abre();
    EXPECT_FALSE(jogo().PodeArrastar);  // the first prompt plays first
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        ateArrastar();
        // A copy, because the checks after the waits below still speak of this round's object when
        // pedido() has moved on.
        const std::string nome = pedido();
        const char* lugar = nome == "Gato" ? "Lugares/LugarGato" : "Lugares/LugarCachorro";
        arrastaParaCasa(nome.c_str());
        seconds(0.05);  // the next physics step reports the exit
        EXPECT_TRUE(obj("Efeito").activeSelf());
        EXPECT_TRUE(arrasto(nome.c_str()).acertou());
        EXPECT_FALSE(arrasto(nome.c_str()).enabled());
        EXPECT_FALSE(jogo().PodeArrastar);
        expectNear(obj(nome.c_str()).position(), obj(lugar).position());  // under another parent
        if (r == 1) jogo().tocarAudio();  // a replay that ends after the reward shows
        // Position is checked right after the drop, rotation and scale only after this wait, so
        // those two need not be final at once.
        seconds(0.6);
        const engine::Quat giro = obj(nome.c_str()).rotation();
        const engine::Quat esperado = obj(lugar).rotation();
        // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1
        // when the two agree.
        EXPECT_NEAR(std::abs(glm::dot(giro, esperado)), 1, 1e-4f);
        expectNear(obj(nome.c_str()).lossyScale(), obj(lugar).lossyScale());
        // 0.05 + 0.6 + 0.5 = 1.15 s since the drop, past the end of the round: effect and drop
        // area are hidden again, and either the next round or the reward is up.
        seconds(0.5);
        EXPECT_FALSE(obj("Efeito").activeSelf());
        EXPECT_FALSE(obj("Pagina/Area").activeSelf());
    }
    EXPECT_TRUE(obj("CanvasRecompensa").activeSelf());
    EXPECT_TRUE(jogo().terminou());
    EXPECT_EQ(jogo().rodadaAtual(), nullptr);
    // Long enough for the replay started in the last round to finish, which is the moment that
    // could free dragging again.
    seconds(3);
    EXPECT_FALSE(jogo().PodeArrastar) << "the replay's end turned dragging back on";
    // Nothing past the last round is read: the sound button and a verdict do nothing.
    jogo().tocarAudio();
    EXPECT_FALSE(jogo().VerificaAcerto("Gato", "Casa"));
    // One for each round; the call just above added none.
    EXPECT_EQ(veredictos(), 2u);
    // Pato rested in the drop area each time it hid, and was never judged.
    EXPECT_FALSE(arrasto("Pato").acertou());
}

TEST_F(DragScene, AWrongDropInTwoAreasAtOnceGivesOneVerdictAndBlocksDraggingForASecond) {
    abre();
    ateArrastar();
    const int rodada = jogo().rodada();
    const char* errado = outro();
    // Taken before the drag, since a wrong answer has to return exactly here.
    const Vec3 inicio = obj(errado).localPosition();
    arrastaParaCasa(errado);
    seconds(0.05);
    // The object leaves Casa and Casa2 in the same step, so two exits are reported but only the
    // first may count.
    EXPECT_EQ(veredictos(), 1u);
    EXPECT_FALSE(jogo().PodeArrastar);
    EXPECT_FALSE(obj("Efeito").activeSelf());
    expectNear(obj(errado).localPosition(), inicio);
    // 0.95 s after the drop dragging is still blocked; the next wait brings it to 1.15 s, past the
    // one-second block.
    seconds(0.9);
    EXPECT_FALSE(jogo().PodeArrastar);
    seconds(0.2);
    EXPECT_TRUE(jogo().PodeArrastar);
    // A wrong answer keeps the round, so the same object is still asked for.
    EXPECT_EQ(jogo().rodada(), rodada);
    EXPECT_EQ(veredictos(), 1u);
}

TEST_F(DragScene, OnlyTheObjectJustReleasedIsJudged) {
    abre();
    ateArrastar();
    // Released away from the drop area: back at its start, no verdict (Pato, resting in the area
    // as it hides, is not judged either).
    const Vec3 inicio = obj(pedido()).localPosition();
    // The drop area is centred at about (827, 360) on screen and reaches some 60 pixels to each
    // side, so (640, 600) is well clear of it.
    arrasta(pedido(), {640, 600});
    expectNear(obj(pedido()).localPosition(), inicio);
    seconds(0.5);
    EXPECT_FALSE(obj("Pagina/Area").activeSelf());
    // A draggable that takes part in no check: back, no verdict.
    arrastaParaCasa("Sapo");
    // Sapo has ObjetoCerto false, so even a release in the middle of the area brings no verdict.
    // The wait also lets the area hide before the next drag.
    seconds(0.5);
    // Pato starts inside the drop area: its release leaves nothing, and the area hiding is no drop.
    arrasta("Pato", {640, 600});
    seconds(0.5);
    // Checked once for all three drags, as none of them may have logged a verdict.
    EXPECT_EQ(veredictos(), 0u);
    EXPECT_TRUE(jogo().PodeArrastar);
    EXPECT_FALSE(arrasto("Pato").acertou());
}

TEST_F(DragScene, APressOnAButtonOrTheHelpCanvasStartsNoDrag) {
    abre();
    ateArrastar();
    // BtnSom covers Peixe: a press there is the button's, and a tap replays the prompt.
    const Vec3 peixe = obj("Peixe").position();
    // Dragging is allowed at this point and the path ends in the drop area, so the button over
    // Peixe is all that can stop the drag.
    arrastaParaCasa("Peixe");
    expectNear(obj("Peixe").position(), peixe);
    EXPECT_FALSE(arrasto("Peixe").arrastando());
    EXPECT_FALSE(obj("Pagina/Area").activeSelf());
    EXPECT_TRUE(jogo().PodeArrastar);
    testsupport::tap([this] { frame(); }, tela("Peixe"));
    // The replay blocks dragging while it plays, which makes it visible here that the tap reached
    // BtnSom.
    EXPECT_FALSE(jogo().PodeArrastar) << "the sound button was not pressed";
    EXPECT_EQ(veredictos(), 0u);
    // The replay has to end first; otherwise the drag under the help canvas would fail for the
    // wrong reason.
    ateArrastar();
    // The help canvas covers the page.
    testsupport::tap([this] { frame(); }, {1180, 650});
    ASSERT_TRUE(obj("CanvasTitulo").activeSelf());
    // Cachorro has no button over it, so only Fundo, stretched over the whole screen, keeps the
    // press away.
    testsupport::drag([this] { frame(); }, tela("Cachorro"), tela(Vec3(3, 0, 0)), 30);
    EXPECT_FALSE(obj("Pagina/Area").activeSelf());
    EXPECT_EQ(arrasto("Cachorro").alvo(), nullptr);
    seconds(0.5);
    EXPECT_EQ(veredictos(), 0u);
    // BtnAjuda lies at the same spot, but CanvasTitulo sorts above its canvas (order 5), so the
    // tap closes the help.
    testsupport::tap([this] { frame(); }, {1180, 650});  // BtnFecharAjuda
    EXPECT_FALSE(obj("CanvasTitulo").activeSelf());
}

TEST_F(DragScene, ThePageLostMidDragPutsTheObjectBackWhenFoundAgain) {
    abre();
    ateArrastar();
    const Vec3 inicio = obj("Cachorro").localPosition();
    engine::InputFeed::pointerDown(tela("Cachorro"));
    frame();
    engine::InputFeed::pointerMove({800, 300});
    // Longer than the 0.2 s the drop area takes to show, so the page is lost in the middle of a
    // full drag.
    seconds(0.3);
    ASSERT_TRUE(arrasto("Cachorro").arrastando());
    // The reference is kept across the change of state; hiding the page deactivates objects but
    // does not destroy them.
    engine::SceneObject& gato = obj("Pagina/Gato");
    obj("Pagina").setActive(false);  // the tracker lost the page
    EXPECT_FALSE(gato.activeSelf()) << "the round objects hide with the page";
    // The finger lifts while the page is hidden, so the dragged object cannot count on seeing the
    // release and must be reset in some other way.
    engine::InputFeed::pointerUp({800, 300});
    seconds(0.5);
    obj("Pagina").setActive(true);
    EXPECT_TRUE(obj("Pagina/Gato").activeSelf());
    expectNear(obj("Cachorro").localPosition(), inicio);
    EXPECT_FALSE(arrasto("Cachorro").arrastando());
    EXPECT_EQ(arrasto("Cachorro").alvo(), nullptr);
    // A showing of the area still pending from the interrupted drag would come within 0.2 s, so it
    // would be caught here.
    seconds(0.3);
    EXPECT_FALSE(obj("Pagina/Area").activeSelf());
    // Rounds went on meanwhile; the next drag is an ordinary one.
    ateArrastar();
    arrastaParaCasa(pedido());
    seconds(0.05);
    EXPECT_TRUE(obj("Efeito").activeSelf());
}

TEST_F(DragScene, CloseGoesBackToTheLessonAndDraggingStaysOff) {
    abre();
    ateArrastar();
    testsupport::tap([this] { frame(); }, {100, 650});
    EXPECT_FALSE(jogo().PodeArrastar);
    EXPECT_EQ(meadow::UteisDidaticos::NumJogoMenu, 1);
    EXPECT_FALSE(meadow::LoadingDidatico::Menu);
    EXPECT_TRUE(obj("TelaLoad").activeSelf());
    EXPECT_EQ(obj("TelaLoad").getComponent<meadow::Loading>()->Cena, "Didaticos");
    // A sound asked for after closing must not free dragging, neither at once nor during the 1.5 s
    // that follow.
    jogo().tocarAudio();
    seconds(1.5);
    EXPECT_FALSE(jogo().PodeArrastar);
}

TEST_F(DragScene, WithoutACameraTheTwinWithoutArLoadsAndTheHookGoesWithTheScene) {
    ASSERT_TRUE(world.openSceneNow("Jogo3_RA"));
    auto* musica = obj("Controle").getComponent<engine::AudioSource>();
    ASSERT_TRUE(musica->isPlaying());
    frame();  // no camera opens
    EXPECT_FALSE(musica->isPlaying());
    EXPECT_EQ(meadow::UteisDidaticos::NumJogoMenu, 1);
    ASSERT_TRUE(obj("TelaLoad").activeSelf());
    EXPECT_EQ(obj("TelaLoad").getComponent<meadow::Loading>()->Cena, "Jogo3_RA_SemRA");
    seconds(3);
    EXPECT_FALSE(jogo().PodeArrastar) << "the prompt's end freed dragging while leaving";
    // Behind the loading screen no round starts and nothing speaks: the twin begins round 1.
    EXPECT_FALSE(engine::Log::contains("JogosRA: rodada 1 de"));
    EXPECT_FALSE(obj("Jogo").getComponent<engine::AudioSource>()->isPlaying());

    // In the twin the fallback never appends "_SemRA" twice, and the activity goes on.
    abre("Jogo2_RA_SemRA");
    JogosRA::MsgErroCamera();
    EXPECT_FALSE(obj("TelaLoad").activeSelf());
    EXPECT_TRUE(engine::Log::contains("já é a cena sem câmera"));
    ateArrastar();

    // A scene without JogosRA: the hook went with the last one.
    ASSERT_TRUE(world.openSceneNow("Jogo2_RA"));
    world.destroy(obj("Jogo"));
    frame();
    auto& eye = obj("Camera");
    engine::Log::clear();
    eye.addComponent<engine::ArCameraController>();
    seconds(0.2);
    EXPECT_TRUE(engine::Log::contains("ar: no camera input"));
    EXPECT_FALSE(engine::Log::contains("JogosRA.MsgErroCamera"));
}

TEST_F(DragScene, MissingSceneDataIsLoggedAndTheRestGoesOn) {
    abre();
    // The buttons of the help canvas, the place of an answer: gone.
    world.destroy(obj("Lugares"));
    frame();
    ateArrastar();
    arrastaParaCasa(pedido());
    seconds(1.2);
    EXPECT_TRUE(engine::Log::contains("sem PosCerto"));
    // The right answer still ends the round although there was no place to put it.
    EXPECT_EQ(jogo().rodada(), 1);

    // A scene with no rounds, no buttons, no canvases.
    auto& vazio = world.createObject("Vazio");
    // Inactive while it is put together, so JogosRA does not start before its AudioSource is there
    // and the old activity and its buttons are gone.
    vazio.setActive(false);
    auto& j = vazio.addComponent<JogosRA>();
    vazio.addComponent<engine::AudioSource>();
    world.destroy(obj("Jogo"));
    world.destroy(obj("Canvas"));
    frame();
    vazio.setActive(true);
    seconds(3);
    EXPECT_TRUE(engine::Log::contains("a lista de rodadas está vazia"));
    // An empty list counts as finished from the start, so the four calls below have no round to
    // work on and must return quietly.
    EXPECT_TRUE(j.terminou());
    EXPECT_FALSE(j.PodeArrastar);
    j.tocarAudio();
    j.ProxRodada();
    j.ajuda();
    EXPECT_FALSE(j.VerificaAcerto("Gato", "Casa"));
}

TEST_F(DragScene, TheRewardRecordsTheArEntryAndItsWayBackIsTheLesson) {
    testsupport::FreshStore fresh;
    fresh.store().setString("usuario", "ana");
    meadow::RegistroProgresso::inicializa("ana");
    abre();
    // The panel is still inactive, so RA and TelaLoad can be set before activation makes
    // Recompensa record the result.
    auto& painel = obj("CanvasRecompensa");
    auto& tela = world.createObject("TelaRecompensa");
    tela.setActive(false);
    tela.addComponent<meadow::Loading>();
    auto& r = painel.addComponent<meadow::Recompensa>();
    r.RA = true;
    r.TelaLoad = tela;
    painel.setActive(true);
    frame();
    const auto registro = meadow::RegistroProgresso::entradas(fresh.store().getString("atvCompletasRAana"));
    // Stops the test before registro[1] is read from a list that is too short.
    ASSERT_EQ(registro.size(), 10u);
    EXPECT_EQ(registro[1], "S");
    // Together with the line above: entry 1 is marked and no other is.
    EXPECT_EQ(std::count(registro.begin(), registro.end(), "S"), 1);
    r.voltarRA();
    EXPECT_EQ(meadow::UteisDidaticos::NumJogoMenu, 1);
    EXPECT_EQ(tela.getComponent<meadow::Loading>()->Cena, "Didaticos");
}

} // namespace
