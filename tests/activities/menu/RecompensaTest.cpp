/*
 * Checks the reward panel in the lesson host and in an AR scene: the pictures it shows, the record
 * it writes and where each way out leads. One builder makes both scenes and reads the fixture's ra
 * flag while it runs, so tests open them through abre(). Leaving the panel sets class-level state
 * that the loading scene reads to pick its next scene. Some tests stop at that state, while others
 * run the clock through the loading screens to the scene that finally opens.
 */
#include <gtest/gtest.h>

#include "activities/ar/GameRAClick.h"
#include "activities/host/Recompensa.h"
#include "engine/platform/Resources.h"
#include "engine/ui/RawImage.h"
#include "shell/RegistroProgresso.h"
#include "tests/activities/menu/CenasDeTeste.h"
#include "tests/support/StoreFixture.h"

using meadow::LoadingDidatico;
using meadow::Recompensa;
using meadow::UteisDidaticos;

namespace {

std::shared_ptr<engine::Texture> figura(const char* caminho) { return engine::Resources::load<engine::Texture>(caminho); }

// Hangs the picture under its box without keeping a world position and returns the reference the
// panel stores in its fields.
engine::Ref<engine::RawImage> imagem(engine::SceneObject& pai, const char* nome) {
    auto o = engine::SceneObject::create(nome);
    o->addRect();
    o->setParent(&pai, false);
    return o->addComponent<engine::RawImage>();
}

// The reward panel of the host scene or of an AR scene, as the scene data lays it out: the
// panel outside "CanvasRecompensa", its boxes, the loading screen that leads to "LoadingJogos".
struct RewardScreen : ::testing::Test {
    testsupport::FreshStore fresh;
    std::shared_ptr<testsupport::LambdaSceneSource> scenes = std::make_shared<testsupport::LambdaSceneSource>();
    engine::World world;
    // The scene builder captures the fixture and reads this flag at each opening, also when a
    // loading screen brings the scene back in the middle of a test.
    bool ra = false;

    RewardScreen() {
        engine::Log::setSink(nullptr);
        menutest::estadoInicial();
        fresh.store().setString("usuario", "ana");
        // Comes after the user's name is stored and before a scene opens, because the panel writes
        // to this user's records when it starts.
        meadow::RegistroProgresso::inicializa("ana");
        auto painel = [this](engine::Scene& s, std::string&) {
            auto canvas = engine::SceneObject::create("CanvasRecompensa");
            auto box = engine::SceneObject::create("BoxRecompensa");
            auto score = engine::SceneObject::create("BoxScore");
            score->setActive(false);
            box->setParent(canvas.get(), false);
            score->setParent(canvas.get(), false);
            auto tela = engine::SceneObject::create("TelaLoad");
            tela->setActive(false);
            // This is the target unless a button changes it; replaying in the host and going on to
            // the next lesson set it to "Didaticos".
            tela->addComponent<meadow::Loading>().Cena = "LoadingJogos";
            auto painel = engine::SceneObject::create("Recompensa");
            auto& r = painel->addComponent<Recompensa>();
            r.BoxScore = *score;
            r.BoxRecompensa = *box;
            r.TelaLoad = *tela;
            r.ObjImgPintar = imagem(*box, "ImgPintar");
            r.ObjImgAlbum = imagem(*box, "ImgPeca");
            r.RA = ra;
            // In an AR scene the pictures are set on the panel itself; in the host they come from
            // the InfosMenu record of the current lesson, which the test fills in.
            if (ra) {
                r.ImgPintar = figura("Imagens/BtnMusicaON");
                r.ImgAlbum = figura("Imagens/BtnAjuda");
                auto atividade = engine::SceneObject::create("GameRAClick");
                auto& g = atividade->addComponent<meadow::GameRAClick>();
                // The two indexes differ on purpose, so the record shows which one was used: the
                // entry marked later is 3, the AR index.
                g.NumDidatico = 5;
                g.NumDidaticoRA = 3;
                s.addRoot(atividade);
            }
            for (auto* o : {&canvas, &tela, &painel}) s.addRoot(*o);
            return true;
        };
        scenes->add("Didaticos", painel);
        scenes->add("Game6_RA", painel);
        scenes->add("LoadingJogos", menutest::cenaLoadingJogos);
        scenes->add("MenuDidaticos", menutest::cenaVazia("Menu"));
        world.setSceneSource(scenes);
    }
    ~RewardScreen() override { engine::Log::restoreDefaultSink(); }

    void abre(bool emRA) {
        // Has to be set before the scene opens, as the builder runs inside openSceneNow().
        ra = emRA;
        ASSERT_TRUE(world.openSceneNow(emRA ? "Game6_RA" : "Didaticos"));
    }
    Recompensa& recompensa() { return *world.findObjectOfType<Recompensa>(); }
    meadow::Loading& tela() { return *recompensa().TelaLoad->getComponent<meadow::Loading>(); }
    double agora() const { return world.time().time; }
};

} // namespace

TEST(RewardScreenSetup, TheRewardReachesTheRealGameRAClickByName) {
    // The name must lead to the very type of the AR activity; registered under another name, it
    // would not be found by a lookup on "GameRAClick".
    EXPECT_EQ(engine::TypeRegistry::instance().find("GameRAClick"), &engine::typeOf<meadow::GameRAClick>());
}

TEST_F(RewardScreen, LeavingTheRewardPanel) {
    enum class Botao { Voltar, JogarDeNovo, Proximo };
    struct Caso {
        bool ra;
        Botao botao;
        bool menuAntes;
        // expected
        bool menu;
        bool cenaRA;
        const char* strCenaRA;
        int numJogoMenu;
        const char* cena;  // what TelaLoad loads
    };
    // Going back raises Menu and sets the index to 1 in both scenes. Playing again keeps index 4:
    // the host loads itself directly, while the AR scene leaves its name in StrCenaRA and passes
    // through "LoadingJogos". Going on from AR clears Menu and opens the host with index 5.
    const Caso casos[] = {
        {false, Botao::Voltar, false, true, false, "", 1, "LoadingJogos"},
        {false, Botao::JogarDeNovo, false, false, false, "", 4, "Didaticos"},
        {true, Botao::Voltar, false, true, false, "", 1, "LoadingJogos"},
        {true, Botao::JogarDeNovo, false, false, true, "Game6_RA", 4, "LoadingJogos"},
        {true, Botao::Proximo, true, false, false, "", 5, "Didaticos"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "RA " << c.ra << ", botão " << static_cast<int>(c.botao));
        // This state is static and outlives the scenes, so without a reset one case would leak
        // into the next.
        menutest::estadoInicial();
        abre(c.ra);
        UteisDidaticos::NumJogoMenu = 4;
        // Only the last case starts with Menu raised, to show that going on lowers it.
        LoadingDidatico::Menu = c.menuAntes;
        switch (c.botao) {
        case Botao::Voltar: recompensa().Voltar(true); break;
        case Botao::JogarDeNovo: recompensa().Voltar(false); break;
        case Botao::Proximo: recompensa().ProximoJogo(true); break;
        }
        EXPECT_EQ(LoadingDidatico::Menu, c.menu);
        EXPECT_EQ(LoadingDidatico::CenaRA, c.cenaRA);
        EXPECT_EQ(LoadingDidatico::StrCenaRA, c.strCenaRA);
        EXPECT_EQ(UteisDidaticos::NumJogoMenu, c.numJogoMenu);
        EXPECT_EQ(tela().Cena, c.cena);
        EXPECT_TRUE(recompensa().TelaLoad->activeSelf());
    }
}

TEST_F(RewardScreen, PlayAgainInAnArSceneComesBackThroughTheLoadingSceneOnce) {
    abre(true);
    world.frame(0.01);  // the panel starts: the AR activity is recorded under its AR index
    const auto registro = meadow::RegistroProgresso::entradas(fresh.store().getString("atvCompletasRAana"));
    // One entry for each of the ten activities; "S" stands at index 3 only because the panel has
    // started, and its neighbour at index 2 is still "N".
    ASSERT_EQ(registro.size(), 10u);
    EXPECT_EQ(registro[3], "S");
    EXPECT_EQ(registro[2], "N");

    recompensa().Voltar(false);
    // The loading canvas takes 2 s, so the loading scene is open by 2.2 s. It names its next scene
    // after half a second, within the following 0.6 s, and loads it 2 s later, within the last 2.2
    // s.
    menutest::ate(world, agora() + 2.2);
    EXPECT_EQ(world.activeSceneName(), "LoadingJogos");
    menutest::ate(world, agora() + 0.6);
    EXPECT_FALSE(LoadingDidatico::CenaRA);  // used up as the loading scene named its next scene
    EXPECT_EQ(LoadingDidatico::StrCenaRA, "");
    menutest::ate(world, agora() + 2.2);
    EXPECT_EQ(world.activeSceneName(), "Game6_RA");

    // Back from the same AR scene: the loading scene follows Menu again.
    recompensa().Voltar(true);
    // The same three waits in one go, 5.0 s in all. The AR request was used up on the first pass,
    // so this time Menu decides and the menu opens.
    menutest::ate(world, agora() + 2.2 + 0.6 + 2.2);
    EXPECT_EQ(world.activeSceneName(), "MenuDidaticos");
}

TEST_F(RewardScreen, StartShowsThePicturesAtTheirNativeSize) {
    struct Caso {
        bool ra;
        const char* pintar;
        const char* album;
    };
    // Each case uses its own pair of pictures, so a panel that took them from the wrong source
    // would fail.
    const Caso casos[] = {{true, "Imagens/BtnMusicaON", "Imagens/BtnAjuda"},
                          {false, "Imagens/BtnFechar", "Imagens/BtnGaleria"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ra);
        abre(c.ra);
        if (!c.ra) {
            // The host holds the records; the panel shows those of NumJogoMenu.
            auto& host = world.createObject("Host").addComponent<UteisDidaticos>();
            // Disabled because the host is here only as the holder of the records.
            host.setEnabled(false);
            // Three records make index 2 the last valid one, the same index that NumJogoMenu gets
            // below.
            host.InfosMenu.resize(3);
            host.InfosMenu[2].ImgRecompensa = figura(c.pintar);
            host.InfosMenu[2].ImgAlbum = figura(c.album);
            UteisDidaticos::NumJogoMenu = 2;
        }
        // The panel starts in this frame and reads the pictures then, so the records and the index
        // have to be in place before it.
        world.frame(0.01);
        for (auto [onde, caminho] : {std::pair{recompensa().ObjImgPintar, c.pintar}, std::pair{recompensa().ObjImgAlbum, c.album}}) {
            auto esperada = figura(caminho);
            ASSERT_TRUE(esperada) << caminho;
            EXPECT_EQ(onde->texture.get(), esperada.get()) << caminho;
            // The rectangle must take the width and height of the texture, whatever size it had
            // when it was created.
            EXPECT_EQ(onde->object().rect()->size(), engine::Vec2(esperada->width(), esperada->height())) << caminho;
        }
    }
}

TEST_F(RewardScreen, NextResetsThePanelAndTheHostSlidesATenthOfASecondLater) {
    abre(false);
    auto& host = world.createObject("Host").addComponent<UteisDidaticos>();
    host.setEnabled(false);  // only its slide is wanted here
    host.NumAnimado = world.createObject("NumAnimado");
    UteisDidaticos::GuardaNumJogoAtual = 3;
    // Swaps the boxes first, so that the reset done by ProximoJogo() can be seen.
    recompensa().AtivaScore();
    EXPECT_FALSE(recompensa().BoxRecompensa->activeSelf());
    EXPECT_TRUE(recompensa().BoxScore->activeSelf());

    recompensa().ProximoJogo(true);
    const double toque = agora();
    EXPECT_FALSE(world.find("Recompensa")->getComponent<Recompensa>()->BoxScore->activeSelf());
    // activeSelf gives the box's own flag, so it can be checked even though the canvas above it is
    // no longer found by name.
    EXPECT_TRUE(recompensa().BoxRecompensa->activeSelf());
    EXPECT_EQ(world.find("CanvasRecompensa"), nullptr);
    // The host's slide: 0.2 s, then its lesson number goes; the index moves 0.8 s after it began.
    menutest::ate(world, toque + 0.25);
    // The slide begins 0.1 s after the tap. The lesson number therefore goes at 0.1 + 0.2 = 0.3 s,
    // between the looks at 0.25 and 0.35 s, and the index moves from 3 to 4 at 0.1 + 0.8 = 0.9 s,
    // just before the look at 0.95 s.
    EXPECT_TRUE(host.NumAnimado->activeSelf());
    menutest::ate(world, toque + 0.35);
    EXPECT_FALSE(host.NumAnimado->activeSelf());
    menutest::ate(world, toque + 0.95);
    EXPECT_EQ(UteisDidaticos::GuardaNumJogoAtual, 4);
    // NumJogoMenu started at 0 here, so the 4 shows that it takes over the new lesson index and
    // does not merely count up by one.
    EXPECT_EQ(UteisDidaticos::NumJogoMenu, 4);
}
