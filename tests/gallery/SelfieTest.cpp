// The selfie screen as it ships: photo names, the camera picture (mirrored, fitted without
// stretching and with at most 15 % of a side cut off), the line shown without a camera, the
// filter box and its stickers, a photo with no screen to capture, the way back, and the faults of
// the scene data.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/media/Png.h"
#include "engine/platform/CameraChoice.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "gallery/Selfie.h"
#include "shell/Configuracoes.h"
#include "tests/support/ShippedScenes.h"

using engine::LocalDateTime;
using meadow::Selfie;

namespace {

// The parts are day, month, year, then hour, minute and second run together unpadded, so 9:05:30
// ends in 9530 and 18:40:02 in 18402. Different times can therefore share a name, which is why
// NomeLivre must check for taken ones.
TEST(SelfieNome, KeepsTheFormWithoutLeadingZerosOrSeparators) {
    EXPECT_EQ(Selfie::NomeFoto({2021, 3, 7, 9, 5, 30}), "Selfie_7-3-2021-9530.png");
    EXPECT_EQ(Selfie::NomeFoto({2021, 12, 25, 18, 40, 2}), "Selfie_25-12-2021-18402.png");
}

// The set plays the photo folder and the lambda reads it by reference, so a name counts as taken
// only once the test has inserted it.
TEST(SelfieNome, ATakenNameGivesTheNextFreeSecond) {
    std::set<std::string> pasta;
    auto existe = [&](const std::string& n) { return pasta.count(n) > 0; };
    // Two photos in one second.
    const LocalDateTime agora{2021, 12, 25, 18, 40, 2};
    pasta.insert(Selfie::NomeLivre(agora, existe));
    pasta.insert(Selfie::NomeLivre(agora, existe));
    EXPECT_EQ(pasta, (std::set<std::string>{"Selfie_25-12-2021-18402.png", "Selfie_25-12-2021-18403.png"}));
    // 01:23:45 and 12:34:05 read alike: the later one moves on to 12:34:06.
    pasta.clear();
    pasta.insert(Selfie::NomeLivre({2022, 5, 1, 1, 23, 45}, existe));
    const std::string depois = Selfie::NomeLivre({2022, 5, 1, 12, 34, 5}, existe);
    EXPECT_EQ(*pasta.begin(), "Selfie_1-5-2022-12345.png");
    EXPECT_EQ(depois, "Selfie_1-5-2022-12346.png");
    // The next free second can be in the next day.
    pasta = {"Selfie_31-12-2021-235959.png"};
    // Stepping one second past 23:59:59 rolls the day, month and year together, and midnight's
    // three zeros are written as 000.
    EXPECT_EQ(Selfie::NomeLivre({2021, 12, 31, 23, 59, 59}, existe), "Selfie_1-1-2022-000.png");
}

struct SelfieScreen : testsupport::ShippedScenes {
    // Camera choice, screen size and gallery path are set before the scene opens, so they are in
    // place for whatever the scene reads while starting. The two frames then let its components
    // start.
    explicit SelfieScreen(const std::string& camera = "none") {
        engine::CameraChoice::set(camera);
        engine::InputFeed::setScreenSize({1280, 720});
        meadow::Configuracoes::CaminhoGaleria() = fresh.folder().string();
        EXPECT_TRUE(world.openSceneNow("Selfie"));
        frames(2);
    }
    // The camera choice is static and would otherwise carry over into the next test.
    ~SelfieScreen() override { engine::CameraChoice::set(""); }
    // front() needs a Selfie in the open scene, so this must not be called once the screen has
    // given way to another scene.
    Selfie& selfie() { return *world.findObjectsOfType<Selfie>(true).front(); }
    // Dereferences the field on each call, so it cannot be used after a test has emptied
    // BoxImgFiltro.
    engine::SceneObject& caixa() { return *selfie().BoxImgFiltro; }
    bool ativo(const engine::ObjectRef& o) { return o->activeSelf(); }
};

struct SelfieSemCamera : SelfieScreen {};

struct SelfieComCamera : SelfieScreen {
    SelfieComCamera() : SelfieScreen(std::string(MEADOW_SOURCE_DIR) + "/content/Camera/pupil.png") {}
};

// However the screen and the camera are shaped: never stretched, inside the frame, at most 15 %
// of either side cut off, and covering the frame whenever that cuts no more.
TEST(SelfieEncaixe, AtMostAFifteenthOfEachSideCutNeverStretchedCoveringWhenItCan) {
    struct Caso {
        engine::Vec2 moldura, camera;
        bool cobre;
    };
    const Caso casos[] = {
        {{2208, 1242}, {640, 480}, false},   // 16:9: covering would cut a quarter of the height
        {{2944, 1242}, {640, 480}, false},   // 21:9: it would cut 43 %
        {{2208, 1656}, {640, 480}, true},    // 4:3 on 4:3
        {{2208, 1380}, {1280, 720}, true},   // a 16:9 camera on 16:10 cuts 10 % of its width
        {{1242, 2208}, {640, 480}, false},   // portrait
        {{2208, 1242}, {1280, 720}, true},
    };
    for (const auto& c : casos) {
        const auto e = Selfie::encaixa(c.moldura, c.camera);
        const std::string caso = std::to_string(c.moldura.x) + "x" + std::to_string(c.moldura.y);
        EXPECT_LE(e.tamanho.x, c.moldura.x + 0.01f) << caso;
        EXPECT_LE(e.tamanho.y, c.moldura.y + 0.01f) << caso;
        EXPECT_GE(e.uv.z, 1 - Selfie::kCorteMaximo - 1e-4f) << caso;
        EXPECT_GE(e.uv.w, 1 - Selfie::kCorteMaximo - 1e-4f) << caso;
        EXPECT_NEAR(e.uv.x, (1 - e.uv.z) / 2, 1e-5) << caso;
        EXPECT_NEAR(e.uv.y, (1 - e.uv.w) / 2, 1e-5) << caso;
        // The part shown keeps the camera's proportions on the element.
        EXPECT_NEAR((e.uv.z * c.camera.x) / (e.uv.w * c.camera.y), e.tamanho.x / e.tamanho.y, 1e-3) << caso;
        EXPECT_EQ(e.tamanho == c.moldura, c.cobre) << caso;
        // Not covering: one side is cut by exactly the most allowed, so it is as large as it may be.
        if (!c.cobre) {
            EXPECT_NEAR(std::min(e.uv.z, e.uv.w), 1 - Selfie::kCorteMaximo, 1e-4) << caso;
        }
    }
}

TEST_F(SelfieComCamera, ShowsTheCameraMirroredAndFittedOnTheScenesBackground) {
    ASSERT_TRUE(selfie().achou);
    EXPECT_EQ(selfie().CameraFrente.name, "pupil.png");
    ASSERT_TRUE(selfie().webcamTexture && selfie().webcamTexture->isPlaying());
    auto& imagem = *selfie().Imagem;
    EXPECT_EQ(imagem.texture.value, selfie().webcamTexture->texture());
    // 640x480 on a 16:9 screen: the full width and 85 % of the height, on an element narrower
    // than the screen, centred; the scene's background shows beside it. The texture holds the
    // picture right to left (in the renderer's ARGB words).
    EXPECT_FLOAT_EQ(imagem.uvRect.x, 0.0f);
    EXPECT_FLOAT_EQ(imagem.uvRect.z, 1.0f);
    EXPECT_NEAR(imagem.uvRect.y, 0.075f, 1e-4);
    EXPECT_NEAR(imagem.uvRect.w, 0.85f, 1e-4);
    const auto picture = engine::Png::decodeFile(std::string(MEADOW_SOURCE_DIR) + "/content/Camera/pupil.png");
    ASSERT_TRUE(picture);
    const engine::Image& shown = selfie().webcamTexture->texture()->image();
    for (int x : {0, 100, 639}) {
        const engine::Rgba8 p = picture.image->pixel(639 - x, 240);
        const engine::Rgba8 word = shown.pixel(x, 240);  // B, G, R, A in memory
        EXPECT_EQ((engine::Rgba8{word.b, word.g, word.r, word.a}), (engine::Rgba8{p.r, p.g, p.b, 255})) << x;
    }
    const engine::Rect r = imagem.object().rect()->worldRect();
    EXPECT_NEAR(r.height, 720, 0.5);
    EXPECT_NEAR(r.width, 720 / 0.85f * 4 / 3, 0.5);
    EXPECT_NEAR(r.center().x, 640, 0.5);
    EXPECT_TRUE(world.find("Canvas/Fundo")->activeInHierarchy());
    EXPECT_TRUE(selfie().Buddy->activeSelf());
    EXPECT_FALSE(selfie().SemCamera->activeSelf());
    selfie().Volta();
    EXPECT_FALSE(selfie().webcamTexture->isPlaying());
}

TEST_F(SelfieSemCamera, KeepsTheScenePictureSaysThereIsNoCameraAndTheBackButtonStillLeads) {
    EXPECT_FALSE(selfie().achou);
    EXPECT_FALSE(selfie().webcamTexture);
    EXPECT_EQ(selfie().Imagem->texture.value->resourcePath(), "Imagens/FundoAbertura");
    // A line instead of Buddy's "Sorria!".
    EXPECT_TRUE(selfie().SemCamera->activeInHierarchy());
    EXPECT_FALSE(ativo(selfie().Buddy));
    EXPECT_EQ(selfie().SemCamera->findChild("Texto")->getComponent<engine::Text>()->text,
              "Sem câmera: a foto mostra só os adesivos.");
    selfie().Volta();
    EXPECT_TRUE(ativo(selfie().telaLoading));
    EXPECT_FALSE(ativo(selfie().Buddy));
    seconds(1.5);
    EXPECT_EQ(world.activeSceneName(), "Selfie");
    seconds(1.5);
    EXPECT_EQ(world.activeSceneName(), "menuPrincipal");
}

TEST_F(SelfieSemCamera, TheFilterBoxLaysAndClearsStickers) {
    EXPECT_FALSE(ativo(selfie().BoxFiltro));
    selfie().CliqueMenuFlitro();
    EXPECT_TRUE(ativo(selfie().BoxFiltro));
    selfie().CliqueMenuFlitro();
    EXPECT_FALSE(ativo(selfie().BoxFiltro));
    // An ASSERT, because the steps below index this list and would read past its end if it were
    // short.
    ASSERT_GE(selfie().ListaFiltros.size(), 12u);

    selfie().CliqueMenuFlitro();
    selfie().Filtro(2);
    EXPECT_FALSE(ativo(selfie().BoxFiltro)) << "laying a sticker closes the box";
    ASSERT_EQ(caixa().children().size(), 1u);
    auto* adesivo = caixa().children()[0]->getComponent<engine::RawImage>();
    ASSERT_TRUE(adesivo);
    EXPECT_EQ(adesivo->texture, selfie().ListaFiltros[2]);
    EXPECT_EQ(adesivo->object().rect()->size(), engine::Vec2(300, 300)) << "the picture's own size";

    // Outside the list: told, nothing laid, the box left as it is.
    for (int fora : {-1, static_cast<int>(selfie().ListaFiltros.size())}) {
        // Cleared on each round, so the message for -1 cannot satisfy the check for the index one
        // past the end.
        engine::Log::clear();
        selfie().Filtro(fora);
        EXPECT_TRUE(engine::Log::contains("não há filtro")) << fora;
        EXPECT_EQ(caixa().children().size(), 1u) << fora;
        EXPECT_FALSE(ativo(selfie().BoxFiltro)) << fora;
    }

    selfie().CliqueMenuFlitro();
    // Stickers add up: a second one joins the first instead of replacing it.
    selfie().Filtro(0);
    EXPECT_EQ(caixa().children().size(), 2u);
    selfie().CliqueMenuFlitro();
    selfie().LimparTodosFiltro();
    // The children are counted a frame later, which leaves room for a removal that is not
    // immediate.
    frames(1);
    EXPECT_TRUE(caixa().children().empty());
    EXPECT_FALSE(ativo(selfie().BoxFiltro));
}

TEST_F(SelfieSemCamera, APhotoThatCannotBeTakenLeavesNoFileAndTheButtonsComeBack) {
    selfie().Filtro(0);
    selfie().Filtro(1);
    engine::Log::clear();
    selfie().TiraFoto();
    for (const auto& botao : {selfie().BTN, selfie().BtnMenu, selfie().BtnVoltar, selfie().BoxFiltro})
        EXPECT_FALSE(ativo(botao));
    EXPECT_TRUE(engine::Log::contains("a foto não foi salva"));
    // Said so, without a flash: nothing was captured.
    EXPECT_FALSE(selfie().Flash->object().activeSelf());
    EXPECT_TRUE(ativo(selfie().Aviso));
    EXPECT_EQ(selfie().Aviso->findChild("Texto")->getComponent<engine::Text>()->text, Selfie::FOTO_NAO_SALVA);
    EXPECT_FALSE(ativo(selfie().SemCamera)) << "not in the photo";
    seconds(1.9);
    EXPECT_FALSE(ativo(selfie().BTN));
    EXPECT_EQ(caixa().children().size(), 2u);
    seconds(0.2);
    for (const auto& botao : {selfie().BTN, selfie().BtnMenu, selfie().BtnVoltar}) EXPECT_TRUE(ativo(botao));
    EXPECT_FALSE(ativo(selfie().BoxFiltro));
    frames(1);
    EXPECT_TRUE(caixa().children().empty());
    EXPECT_TRUE(engine::DataFolder(fresh.folder()).list("Selfie_*").empty());
}

TEST_F(SelfieSemCamera, AnEmptyFieldOfTheSceneDataIsToldAndChangesNothing) {
    selfie().BoxImgFiltro = {};
    selfie().Filtro(0);
    EXPECT_TRUE(engine::Log::contains("BoxImgFiltro"));
    // Read before BoxFiltro is emptied below, since ativo() dereferences the reference it is
    // given.
    EXPECT_FALSE(ativo(selfie().BoxFiltro));
    selfie().BoxFiltro = {};
    engine::Log::clear();
    selfie().CliqueMenuFlitro();
    selfie().LimparTodosFiltro();
    EXPECT_TRUE(engine::Log::contains("BoxFiltro"));
}

} // namespace
