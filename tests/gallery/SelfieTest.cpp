// The selfie screen as it ships: photo names, the camera picture (mirrored, filling the screen
// without stretching), the filter box and its stickers, a photo with no screen to capture, the
// way back, and the faults of the scene data.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/media/Png.h"
#include "engine/platform/CameraChoice.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/RawImage.h"
#include "gallery/Selfie.h"
#include "shell/Configuracoes.h"
#include "tests/support/ShippedScenes.h"

using engine::LocalDateTime;
using meadow::Selfie;

namespace {

TEST(SelfieNome, KeepsTheFormWithoutLeadingZerosOrSeparators) {
    EXPECT_EQ(Selfie::NomeFoto({2021, 3, 7, 9, 5, 30}), "Selfie_7-3-2021-9530.png");
    EXPECT_EQ(Selfie::NomeFoto({2021, 12, 25, 18, 40, 2}), "Selfie_25-12-2021-18402.png");
}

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
    EXPECT_EQ(Selfie::NomeLivre({2021, 12, 31, 23, 59, 59}, existe), "Selfie_1-1-2022-000.png");
}

struct SelfieScreen : testsupport::ShippedScenes {
    explicit SelfieScreen(const std::string& camera = "none") {
        engine::CameraChoice::set(camera);
        engine::InputFeed::setScreenSize({1280, 720});
        meadow::Configuracoes::CaminhoGaleria() = fresh.folder().string();
        EXPECT_TRUE(world.openSceneNow("Selfie"));
        frames(2);
    }
    ~SelfieScreen() override { engine::CameraChoice::set(""); }
    Selfie& selfie() { return *world.findObjectsOfType<Selfie>(true).front(); }
    engine::SceneObject& caixa() { return *selfie().BoxImgFiltro; }
    bool ativo(const engine::ObjectRef& o) { return o->activeSelf(); }
};

struct SelfieSemCamera : SelfieScreen {};

struct SelfieComCamera : SelfieScreen {
    SelfieComCamera() : SelfieScreen(std::string(MEADOW_SOURCE_DIR) + "/content/Camera/pupil.png") {}
};

TEST_F(SelfieComCamera, ShowsTheCameraMirroredAndCutToTheScreenNotStretched) {
    ASSERT_TRUE(selfie().achou);
    EXPECT_EQ(selfie().CameraFrente.name, "pupil.png");
    ASSERT_TRUE(selfie().webcamTexture && selfie().webcamTexture->isPlaying());
    auto& imagem = *selfie().Imagem;
    EXPECT_EQ(imagem.texture.value, selfie().webcamTexture->texture());
    // 640x480 on a 16:9 screen: the full width, the middle three quarters of the height, of a
    // texture that holds the picture right to left (in the renderer's ARGB words).
    EXPECT_FLOAT_EQ(imagem.uvRect.x, 0.0f);
    EXPECT_FLOAT_EQ(imagem.uvRect.z, 1.0f);
    const auto picture = engine::Png::decodeFile(std::string(MEADOW_SOURCE_DIR) + "/content/Camera/pupil.png");
    ASSERT_TRUE(picture);
    const engine::Image& shown = selfie().webcamTexture->texture()->image();
    for (int x : {0, 100, 639}) {
        const engine::Rgba8 p = picture.image->pixel(639 - x, 240);
        const engine::Rgba8 word = shown.pixel(x, 240);  // B, G, R, A in memory
        EXPECT_EQ((engine::Rgba8{word.b, word.g, word.r, word.a}), (engine::Rgba8{p.r, p.g, p.b, 255})) << x;
    }
    EXPECT_NEAR(imagem.uvRect.y, 0.125f, 1e-4);
    EXPECT_NEAR(imagem.uvRect.w, 0.75f, 1e-4);
    selfie().Volta();
    EXPECT_FALSE(selfie().webcamTexture->isPlaying());
}

TEST_F(SelfieSemCamera, KeepsTheScenePictureAndTheBackButtonStillLeads) {
    EXPECT_FALSE(selfie().achou);
    EXPECT_FALSE(selfie().webcamTexture);
    EXPECT_EQ(selfie().Imagem->texture.value->resourcePath(), "Imagens/FundoAbertura");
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
        engine::Log::clear();
        selfie().Filtro(fora);
        EXPECT_TRUE(engine::Log::contains("não há filtro")) << fora;
        EXPECT_EQ(caixa().children().size(), 1u) << fora;
        EXPECT_FALSE(ativo(selfie().BoxFiltro)) << fora;
    }

    selfie().CliqueMenuFlitro();
    selfie().Filtro(0);
    EXPECT_EQ(caixa().children().size(), 2u);
    selfie().CliqueMenuFlitro();
    selfie().LimparTodosFiltro();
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
    EXPECT_FALSE(ativo(selfie().BoxFiltro));
    selfie().BoxFiltro = {};
    engine::Log::clear();
    selfie().CliqueMenuFlitro();
    selfie().LimparTodosFiltro();
    EXPECT_TRUE(engine::Log::contains("BoxFiltro"));
}

} // namespace
