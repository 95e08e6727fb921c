// The painting screen as it ships: the saved painting's name and the rule that never replaces a
// file, the pictures and album layers the progress records unlock, the music setting, and a save
// with no screen to capture (no flash, no "saved").
#include <gtest/gtest.h>

#include <set>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/DataFolder.h"
#include "painting/Album.h"
#include "painting/GameManager.h"
#include "painting/habilitaImgPintura.h"
#include "painting/UIEvents.h"
#include "painting/pinta.h"
#include "shell/Configuracoes.h"
#include "shell/NomeComData.h"
#include "tests/support/ShippedScenes.h"

using engine::LocalDateTime;
using meadow::pinta;

namespace {

// Each part of the time is printed as a bare number, so 9:07:03 ends in "973" and midnight in
// "000", one digit for each zero. The digits therefore don't always tell which time they came
// from.
TEST(PinturaNome, DayMonthYearThenTheTimeRunTogetherWithoutLeadingZeros) {
    EXPECT_EQ(pinta::NomePintura({2025, 3, 5, 9, 7, 3}), "Pintura_5-3-2025-973.png");
    EXPECT_EQ(pinta::NomePintura({2026, 12, 31, 23, 59, 0}), "Pintura_31-12-2026-23590.png");
    EXPECT_EQ(pinta::NomePintura({2026, 1, 1, 0, 0, 0}), "Pintura_1-1-2026-000.png");
}

// Each name handed out goes into the set before the next call, so three paintings saved in the
// same second must come out as 973, 974 and 975.
TEST(PinturaNome, NeverReplacesAFileButTakesTheNextFreeSecond) {
    std::set<std::string> pasta;
    // Captures the set by reference, so it sees each name inserted by the loop and each later
    // reassignment of the set.
    auto existe = [&](const std::string& n) { return pasta.count(n) > 0; };
    const LocalDateTime agora{2025, 3, 5, 9, 7, 3};
    for (int i = 0; i < 3; ++i) pasta.insert(pinta::NomeLivre(agora, existe));
    EXPECT_EQ(pasta, (std::set<std::string>{"Pintura_5-3-2025-973.png", "Pintura_5-3-2025-974.png",
                                            "Pintura_5-3-2025-975.png"}));
    // 1:23:45 and 12:34:5 read alike.
    pasta = {pinta::NomePintura({2022, 5, 1, 1, 23, 45})};
    // 1:23:45 already holds the digits "12345", which 12:34:05 would print too. The search moves
    // on one second, to 12:34:06, and gets "12346".
    EXPECT_EQ(pinta::NomeLivre({2022, 5, 1, 12, 34, 5}, existe), "Pintura_1-5-2022-12346.png");
    // A selfie of the same second is another name.
    pasta = {meadow::NomeComData::nome("Selfie_", agora)};
    // The prefix is part of the name compared, so the selfie doesn't push the painting to a later
    // second.
    EXPECT_EQ(pinta::NomeLivre(agora, existe), "Pintura_5-3-2025-973.png");
}

// A layer from the first record has the number of its lesson, counted from 0, and one from the
// second record has that number plus 10. The result goes lesson by lesson rather than record by
// record: S,N,S with N,S gives 0 for the first lesson, 11 for the second and 2 for the third.
TEST(AlbumCamadas, EachDoneEntryGivesItsLayerLessonByLesson) {
    struct Caso {
        std::vector<std::string> didaticos, ra;
        std::vector<int> camadas;
    };
    // The parentheses pick the constructor that takes a count and a value: ten entries, each "N"
    // or "S".
    const std::vector<std::string> nada(10, "N"), tudo(10, "S");
    const Caso casos[] = {
        {nada, nada, {}},
        {nada, tudo, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
        {{"S", "N", "S"}, {"N", "S"}, {0, 11, 2}},  // short records: the rest is not done
        {{"S", "", "s", "SS"}, {}, {0}},           // only "S" counts
        {{}, {}, {}},
    };
    for (const auto& c : casos) EXPECT_EQ(meadow::Album::camadas(c.didaticos, c.ra), c.camadas);
}

struct PintarScreen : testsupport::ShippedScenes {
    // The screen size is process-wide: later tests get theirs back.
    const engine::Vec2 telaAntes = engine::Input::screenSize();
    ~PintarScreen() override { engine::InputFeed::setScreenSize(telaAntes); }

    // Sets the screen size, gallery folder, user and that user's records before the scene opens.
    // The record keys end in the user's name, so "ana" has to match in all of them. The ASSERT
    // leaves only this function, not the test that called it.
    void abre(const std::string& didaticos, const std::string& ra, int musica = 0, engine::Vec2 tela = {1280, 720}) {
        engine::InputFeed::setScreenSize(tela);
        // Saved paintings go to the fixture's own folder, which the save test lists afterwards.
        meadow::Configuracoes::CaminhoGaleria() = fresh.folder().string();
        fresh.store().setString("usuario", "ana");
        fresh.store().setString("atvCompletasana", didaticos);
        fresh.store().setString("atvCompletasRAana", ra);
        fresh.store().setInt("ligaDesligaMusicaana", musica);
        ASSERT_TRUE(world.openSceneNow("Pintar"));
        frames(2);
    }
    // False both when find returns nothing and when the object is there but hidden by itself or by
    // a parent. An expected false doesn't tell these cases apart.
    bool ativo(const char* nome) {
        engine::SceneObject* o = world.find(nome);
        return o && o->activeInHierarchy();
    }
    // Looks at each child's own flag, so a picture counts as unlocked whether or not its parents
    // are showing. The names come in child order, which the expected lists rely on.
    std::vector<std::string> figurasVisiveis() {
        std::vector<std::string> out;
        for (const auto& filho : world.find("Figuras")->children())
            if (filho->activeSelf()) out.push_back(filho->name());
        return out;
    }
    meadow::Album& album() { return *world.findObjectsOfType<meadow::Album>(true).front(); }
};

// The two displays use the same record differently: with all ten entries of the second record
// done, only three pictures appear, while the album gets a layer for each of the ten.
TEST_F(PintarScreen, TheRecordsUnlockThePicturesAndTheAlbumLayers) {
    abre("N|N|N|N|N|N|N|N|N|N", "S|S|S|S|S|S|S|S|S|S");
    EXPECT_EQ(figurasVisiveis(), (std::vector<std::string>{"FiguraRA2", "FiguraRA6", "FiguraRA10"}));
    album().Abre();
    frames(1);
    EXPECT_TRUE(ativo("PainelAlbum"));
    EXPECT_EQ(world.find("BoxAlbum")->children().size(), 10u);
    // Closing is checked with no frame in between, so Fecha has to hide the panel within the call
    // itself.
    album().Fecha();
    EXPECT_FALSE(ativo("PainelAlbum"));
}

// Every page lies exactly on the album's frame, and the frame on the screen, at every size.
TEST_F(PintarScreen, TheAlbumFitsItsFrameAtEverySize) {
    // The scene is opened again for each size, with both records complete, so that the album holds
    // its full 10 + 10 = 20 layers. The size is streamed into each message to tell which round
    // failed.
    for (const engine::Vec2 tela : {engine::Vec2{1280, 720}, {1024, 768}, {800, 600}, {2560, 1080}, {2208, 1242}}) {
        abre("S|S|S|S|S|S|S|S|S|S", "S|S|S|S|S|S|S|S|S|S", 0, tela);
        album().Abre();
        frames(2);
        const engine::Rect frame = world.find("Barras/PainelAlbum/Fundo")->rect()->worldRect();
        EXPECT_GE(frame.x, 0) << tela.x;
        EXPECT_GE(frame.y, 0) << tela.x;
        EXPECT_LE(frame.x + frame.width, tela.x) << tela.x;
        EXPECT_LE(frame.y + frame.height, tela.y) << tela.x;
        const auto& camadas = world.find("BoxAlbum")->children();
        ASSERT_EQ(camadas.size(), 20u);
        for (const auto& camada : camadas) {
            // Compared within half a unit, which leaves room for rounding when the frame is scaled
            // to the screen.
            const engine::Rect r = camada->rect()->worldRect();
            EXPECT_NEAR(r.x, frame.x, 0.5) << tela.x;
            EXPECT_NEAR(r.y, frame.y, 0.5) << tela.x;
            EXPECT_NEAR(r.width, frame.width, 0.5) << tela.x;
            EXPECT_NEAR(r.height, frame.height, 0.5) << tela.x;
        }
    }
}

// The shipped tools: a stamp chosen last leaves the pencil on its own colour, not its twelfth (white).
TEST_F(PintarScreen, AStampChoiceLeavesThePencilsColour) {
    // The order of clicks is the point here. A pencil is chosen, then the stamp tool and a stamp,
    // and going back to the pencil tool must bring back the pencil chosen earlier instead of
    // reading the stamp's choice as a pencil.
    abre("S", "");
    auto& events = *world.findObjectsOfType<meadow::UIEvents>().front();
    auto& gm = *world.findObjectsOfType<meadow::GameManager>().front();
    auto tool = [&](const char* nome) { return world.find(nome)->getComponent<meadow::ToolPaint>(); };
    events.ToolContentClick(world.find("LapisAzul")->getComponent<meadow::ToolContent>());
    events.ToolClick(tool("StampTool"));
    events.ToolContentClick(world.find("CarimboPig")->getComponent<meadow::ToolContent>());
    events.ToolClick(tool("PencilTool"));
    ASSERT_TRUE(gm.currentToolContent);
    EXPECT_EQ(gm.currentToolContent->object().name(), "LapisAzul");
    // The tool's own button wears the sprite of the content chosen for it, so the button must
    // still show the blue pencil.
    EXPECT_EQ(tool("PencilTool")->object().getComponent<engine::UiImage>()->sprite.value,
              world.find("LapisAzul")->getComponent<engine::UiImage>()->sprite.value);
    // Nothing was chosen for the paint tool in this test, so it falls back on its own starting
    // colour, which must not be white.
    events.ToolClick(tool("PaintTool"));
    EXPECT_NE(gm.currentToolContent->value, (engine::Color{1, 1, 1, 1})) << gm.currentToolContent->object().name();
}

TEST_F(PintarScreen, AShortRecordHidesWhatItLacks) {
    // Two entries in the first record and none in the second: whatever is missing counts as not
    // done, leaving two pictures and two layers.
    abre("S|S", "");
    EXPECT_EQ(figurasVisiveis(), (std::vector<std::string>{"Figura1", "Figura2"}));
    album().Abre();
    frames(1);
    EXPECT_EQ(world.find("BoxAlbum")->children().size(), 2u);
}

TEST_F(PintarScreen, TheMusicFollowsTheSetting) {
    // A stored 1 switches the music off; abre stores 0 unless told otherwise.
    abre("S", "", 1);
    auto* musica = world.find("Musica")->getComponent<engine::AudioSource>();
    EXPECT_FALSE(musica->enabled());
}

// The stroke template gives round ends; the tools that look otherwise (pencil grain, eraser) say so.
TEST_F(PintarScreen, StrokesHaveRoundEndsFromTheTemplateAndThePencilItsGrain) {
    abre("S", "");
    auto& gm = *world.findObjectsOfType<meadow::GameManager>().front();
    // Made from the prefab under the drawing's own parent, so the material checked is the
    // template's, before a tool has changed it.
    engine::SceneObject& stroke = engine::instantiate(*gm.linePrefab, gm.drawContents.get());
    const engine::LineMaterial& material = stroke.getComponent<meadow::Line>()->material;
    EXPECT_EQ(material.capVertices, 6);
    EXPECT_FALSE(material.texture);
    // A tool whose material equals a default-built one adds no look of its own to the template's.
    for (const char* tool : {"PaintTool", "WaterColorTool"})
        EXPECT_EQ(world.find(tool)->getComponent<meadow::ToolPaint>()->drawMaterial, engine::LineMaterial{}) << tool;
    EXPECT_TRUE(world.find("PencilTool")->getComponent<meadow::ToolPaint>()->drawMaterial.texture);
}

TEST_F(PintarScreen, ASaveWithNoScreenLeavesNoFileNoFlashNoSavedMark) {
    abre("S", "");
    auto& salva = *world.findObjectsOfType<pinta>(true).front();
    // Emptied first, so the failure message found below can only come from this save.
    engine::Log::clear();
    // One frame after the click the screen is set up for the photo: bars and cursor hidden, logo
    // moved in. The failure is already logged by then, but the screen is put back only later, so a
    // failed save must still go through the restoring step.
    salva.ClicaSalva();
    frames(1);
    EXPECT_FALSE(ativo("Barras"));
    EXPECT_FALSE(ativo("Cursor"));
    EXPECT_EQ(world.find("Marca/Logo")->rect()->anchoredPosition().x, pinta::kLogoNaFoto);
    EXPECT_TRUE(engine::Log::contains("a pintura não foi salva"));
    // Long enough for the bars to return and the logo to move out again. The "saved" text must
    // stay hidden, as no file was written.
    seconds(1.1);
    EXPECT_TRUE(ativo("Barras"));
    EXPECT_EQ(world.find("Marca/Logo")->rect()->anchoredPosition().x, pinta::kLogoFora);
    EXPECT_FALSE(ativo("TxtSalvo"));
    EXPECT_TRUE(engine::DataFolder(fresh.folder()).list("Pintura_*").empty());
}

} // namespace
