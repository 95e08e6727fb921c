// The pixel-art game as it ships: the scene file "PixelGame" opened for a pupil with progress
// records, its operations called the way its buttons call them.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "painting/Pixel.h"
#include "painting/PixelData.h"
#include "tests/support/ShippedScenes.h"

using engine::SceneObject;
using meadow::Pixel;

namespace {

// One entry per picture, thirteen in all; N stands for not painted yet.
constexpr const char* kPixelVazio = "N|N|N|N|N|N|N|N|N|N|N|N|N";

// The defaults describe a pupil who has finished nothing and has the music on. Brace
// initialisation fills the members in order, so abre({"S|N|..."}) changes just the lesson record.
struct Registros {
    std::string didaticos = "N|N|N|N|N|N|N|N|N|N";
    std::string ra = "N|N|N|N|N|N|N|N|N|N";
    std::string pixel = kPixelVazio;
    int musica = 0;
};

struct PixelGame : testsupport::ShippedScenes {
    // The store is filled before the scene opens, because the locks and marks on the choice
    // buttons come from these records. The extra frame lets the opened scene settle before a test
    // looks at it.
    void abre(const Registros& r = {}) {
        auto& store = fresh.store();
        store.setString("usuario", "aluno1");
        store.setString("atvCompletasaluno1", r.didaticos);
        store.setString("atvCompletasRAaluno1", r.ra);
        store.setString("atvPixelCompletasaluno1", r.pixel);
        store.setInt("ligaDesligaMusicaaluno1", r.musica);
        ASSERT_TRUE(world.openSceneNow("PixelGame"));
        frames(1);
    }

    Pixel& jogo() { return *world.findObjectOfType<Pixel>(); }
    SceneObject& obj(const std::string& path) {
        SceneObject* o = world.find(path);
        // Throwing here gives a failure that names the path, where returning a reference through a
        // null pointer would crash the run.
        if (!o) throw std::runtime_error("no active " + path);
        return *o;
    }
    // The choice button of picture k; pictures 10 to 12 sit at the AR entries 1, 5 and 9.
    SceneObject& escolha(int k) {
        if (k < 10) return *jogo().BtsEscolhaJogo.at(static_cast<std::size_t>(k)).get();
        // The AR buttons are indexed by AR entry and not by picture number: picture 11 uses
        // entradaRA[1], which is button 5.
        const std::size_t entradaRA[] = {1, 5, 9};
        return *jogo().BtsEscolhaJogoRA.at(entradaRA[k - 10]).get();
    }
    // A locked picture is darkened under a lock; its button still answers a tap.
    bool trancado(int k) {
        const auto cor = escolha(k).child(0)->getComponent<engine::UiImage>()->color;
        const bool escuro = cor == engine::Color(0, 0, 0, 0.9f);
        EXPECT_EQ(escuro, escolha(k).findChild("Cadeado")->activeSelf()) << "picture " << k;
        EXPECT_TRUE(escolha(k).getComponent<engine::Button>()->enabled()) << "picture " << k;
        return escuro;
    }
    // The game blocks taps by switching off its event system, so this tells whether a pause is
    // running. Button presses made by the tests do not pass through it.
    bool entradaLigada() { return jogo().EvntSystem->activeSelf(); }
    const meadow::Figura& figura(int k) {
        return jogo().object().getComponent<meadow::PixelData>()->Figuras.at(static_cast<std::size_t>(k));
    }
    SceneObject& celula(int r, int c) { return obj("Bt" + std::to_string(r) + "_" + std::to_string(c)); }
    // Chooses a picture and lets the first colour be selected.
    void escolhe(int k) {
        escolha(k).getComponent<engine::Button>()->press();
        seconds(1.2);
    }
    void toca(SceneObject& o) { o.getComponent<engine::Button>()->press(); }
    // Paints every cell of colour k (palette button k - 1 first).
    void pintaCor(int k) {
        toca(obj("Cor" + std::to_string(k - 1)));
        const auto& f = figura(jogo().numJogo());
        for (int r = 0; r < 11; ++r)
            for (int c = 0; c < 11; ++c)
                if (f.Linhas[static_cast<std::size_t>(r)].Pixel[static_cast<std::size_t>(c)] == k) toca(celula(r, c));
    }
    // Going through the whole palette colour by colour keeps each tap right, so no error pause
    // occurs and the final tap completes the picture.
    void pintaTudo() {
        for (int k = 1; k <= static_cast<int>(figura(jogo().numJogo()).CoresParaEscolher.size()); ++k) pintaCor(k);
    }
};

} // namespace

TEST(PixelDataTable, ThirteenPicturesOfTheirSizesWithTheAppleAsDrawn) {
    // Both tables are indexed by picture number: the first holds the palette size, the second the
    // count of cells to paint. Later tests rely on these values, such as 96 for picture 0 and 92
    // for picture 4.
    const int cores[] = {5, 5, 4, 6, 5, 5, 3, 3, 4, 4, 2, 3, 4};
    const int celulas[] = {96, 52, 89, 91, 92, 91, 97, 81, 59, 73, 71, 27, 49};
    meadow::PixelData dados;
    ASSERT_EQ(dados.Figuras.size(), 13u);
    for (std::size_t k = 0; k < 13; ++k) {
        const auto& f = dados.Figuras[k];
        ASSERT_EQ(static_cast<int>(f.CoresParaEscolher.size()), cores[k]) << k;
        ASSERT_EQ(f.Linhas.size(), 11u) << k;
        int numeradas = 0;
        // One slot more than there are colours, so that a cell's value is its own index and slot 0
        // collects the blanks. The range checks below must come before the increment, or a bad
        // value would write outside the vector.
        std::vector<int> usos(f.CoresParaEscolher.size() + 1, 0);
        for (const auto& linha : f.Linhas) {
            ASSERT_EQ(linha.Pixel.size(), 11u) << k;
            for (int v : linha.Pixel) {
                ASSERT_GE(v, 0) << k;
                ASSERT_LE(v, cores[k]) << k;
                ++usos[static_cast<std::size_t>(v)];
                if (v) ++numeradas;
            }
        }
        EXPECT_EQ(numeradas, celulas[k]) << k;
        // A palette colour that no cell uses would give the pupil a button with nothing to paint.
        for (std::size_t j = 1; j < usos.size(); ++j) EXPECT_GT(usos[j], 0) << "picture " << k << " colour " << j;
        for (const auto& cor : f.CoresParaEscolher) EXPECT_EQ(cor.a, 1.0f) << k;
    }
    const auto& maca = dados.Figuras[0];
    EXPECT_EQ(maca.Linhas[0].Pixel, (std::vector<int>{0, 0, 0, 0, 3, 0, 4, 4, 4, 0, 0}));
    EXPECT_EQ(maca.Linhas[6].Pixel, (std::vector<int>{1, 5, 1, 1, 1, 1, 1, 1, 1, 2, 2}));
    EXPECT_EQ(maca.Linhas[10].Pixel, (std::vector<int>{0, 0, 0, 1, 2, 2, 2, 2, 0, 0, 0}));
    EXPECT_EQ(maca.CoresParaEscolher[0], engine::Color(252 / 255.0f, 24 / 255.0f, 37 / 255.0f, 1));
    EXPECT_EQ(maca.CoresParaEscolher[3], engine::Color(43 / 255.0f, 253 / 255.0f, 106 / 255.0f, 1));
}

TEST_F(PixelGame, ChoiceButtonsFollowTheLessonsTheirPicturesAndTheArActivities) {
    Registros r;
    r.didaticos = "S|N|S|N|N|N|N|N|N|N";
    r.ra = "N|S|N|N|N|N|N|N|N|N";
    r.pixel = "S|S|N|N|N|N|N|N|N|N|N|N|N";
    abre(r);
    // Lessons 0 and 2 are done, so of the first ten pictures just those two are open.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(trancado(k), k != 0 && k != 2) << k;
    // Picture 1 is painted but its lesson is not done: locked, and no mark.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(escolha(k).child(2)->activeSelf(), k == 0) << k;
    // AR entry 1 is done and belongs to picture 10. Pictures 11 and 12 wait for entries 5 and 9,
    // which are still N.
    EXPECT_FALSE(trancado(10));
    EXPECT_TRUE(trancado(11));
    EXPECT_TRUE(trancado(12));
    for (int k = 10; k < 13; ++k) EXPECT_FALSE(escolha(k).child(2)->activeSelf());
    EXPECT_TRUE(jogo().object().getComponent<engine::AudioSource>()->enabled());
}

// A locked picture used to be a black silhouette that did nothing when tapped.
TEST_F(PixelGame, ATappedLockedPictureSaysWhatUnlocksItAndOpensNothing) {
    Registros r;
    r.didaticos = "S|N|N|N|N|N|N|N|N|N";
    abre(r);
    auto* aviso = jogo().TxtTrancado.get();
    ASSERT_NE(aviso, nullptr);
    EXPECT_FALSE(aviso->object().activeSelf());
    // Picture 3 belongs to lesson entry 3, and the message counts lessons from 1, hence lesson 4.
    toca(escolha(3));
    frames(1);
    // -1 means that no picture has been chosen.
    EXPECT_EQ(jogo().numJogo(), -1);
    EXPECT_TRUE(jogo().BoxEscolheJogo->activeSelf());
    EXPECT_TRUE(aviso->object().activeSelf());
    EXPECT_EQ(aviso->text, "Termine a lição 4 para pintar este desenho!");
    EXPECT_TRUE(engine::Log::contains("Pixel: desenho trancado."));
    seconds(2);
    toca(escolha(11));  // the camera picture of lesson 6; a second hint restarts the time
    EXPECT_EQ(aviso->text, "Termine a atividade com a câmera da lição 6 para pintar este desenho!");
    // Four seconds have now passed since the first tap but two since the second, so the hint is
    // still up because its time was restarted. At 3.1 s after the second tap it is gone.
    seconds(2);
    EXPECT_TRUE(aviso->object().activeSelf());
    seconds(1.1);
    EXPECT_FALSE(aviso->object().activeSelf());
    toca(escolha(0));  // an open picture still opens
    seconds(1.2);
    EXPECT_EQ(jogo().numJogo(), 0);
}

// A child's finger needs 96 px: the cells of the grid at the 2208 × 1242 reference screen.
TEST_F(PixelGame, GridCellsAreLargeEnoughForAFinger) {
    Registros r;
    r.didaticos = "S|N|N|N|N|N|N|N|N|N";
    abre(r);
    escolhe(0);
    const engine::Rect celula = obj("Bt0_0").rect()->worldRect();
    // The world rectangle includes the canvas scale. Dividing by it gives the size in reference
    // units, whatever the size of the test screen.
    const float escala = obj("Canvas").getComponent<engine::Canvas>()->scaleFactor();
    EXPECT_GE(celula.width / escala, 96);
    EXPECT_GE(celula.height / escala, 96);
}

TEST_F(PixelGame, EmptyRecordsLockNothingAndMusicOffSilencesTheGame) {
    Registros r;
    // A wholly empty record opens all pictures, unlike a record of N entries, which locks them.
    r.didaticos = "";
    r.ra = "";
    r.musica = 1;
    abre(r);
    for (int k = 0; k < 13; ++k) EXPECT_FALSE(trancado(k)) << k;
    EXPECT_FALSE(jogo().object().getComponent<engine::AudioSource>()->enabled());
}

TEST_F(PixelGame, ChoosingBuildsTheGridAndPaletteAndTheOverlayGoesAfterTheFirstColour) {
    abre({"S|N|N|N|N|N|N|N|N|N"});
    // The button is pressed directly instead of through escolhe, because the checks below need the
    // state before the first colour is selected.
    escolha(0).getComponent<engine::Button>()->press();
    EXPECT_FALSE(jogo().BoxEscolheJogo->activeSelf());
    // The grid holds all 11 × 11 cells, blanks included, while the total to paint counts the 96
    // numbered ones.
    EXPECT_EQ(jogo().ContentPixel->childCount(), 121u);
    EXPECT_EQ(jogo().totalPixelsDesenho(), 96);
    EXPECT_EQ(jogo().ContentCores->childCount(), 5u);
    frames(1);
    EXPECT_EQ(celula(0, 4).getComponentInChildren<engine::Text>()->text, "3");
    EXPECT_EQ(celula(0, 0).getComponentInChildren<engine::Text>()->text, "");
    EXPECT_EQ(celula(0, 0).getComponent<engine::UiImage>()->color.a, 0.0f);
    EXPECT_EQ(obj("Cor4").getComponent<engine::UiImage>()->color, figura(0).CoresParaEscolher[4]);
    EXPECT_EQ(obj("Cor4").getComponentInChildren<engine::Text>()->text, "5");

    // Before the first second no colour is selected: every numbered cell is wrong.
    EXPECT_EQ(jogo().corSelecionada(), 0);
    // Selected colour 0 matches no numbered cell, so this tap is an error: input goes off for the
    // length of the error sound, the cell shows its error mark and nothing is counted.
    toca(celula(5, 5));
    EXPECT_FALSE(entradaLigada());
    EXPECT_TRUE(celula(5, 5).child(0)->activeSelf());
    EXPECT_EQ(jogo().pixelsPintados(), 0);
    seconds(0.65);  // SomErro is 0.6 s
    EXPECT_TRUE(entradaLigada());

    // With the 0.65 s before it, this passes the one second after which the first palette colour
    // is selected and the selection frame moves onto its button.
    seconds(0.4);
    EXPECT_EQ(jogo().corSelecionada(), 1);
    EXPECT_EQ(jogo().Selecao->position(), obj("Cor0").position());
    EXPECT_EQ(jogo().Selecao->getComponent<engine::UiImage>()->color, figura(0).CoresParaEscolher[0]);
    frames(8);
    EXPECT_FALSE(jogo().Loading->activeSelf());
}

TEST_F(PixelGame, RightTapsPaintWithoutPauseAndPaintedOrEmptyCellsDoNothing) {
    abre({"S|N|N|N|N|N|N|N|N|N"});
    escolhe(0);
    toca(obj("Cor2"));
    EXPECT_EQ(jogo().corSelecionada(), 3);
    EXPECT_EQ(jogo().Selecao->position(), obj("Cor2").position());

    SceneObject& caule = celula(0, 4);
    toca(caule);
    EXPECT_TRUE(entradaLigada());
    EXPECT_EQ(jogo().pixelsPintados(), 1);
    EXPECT_FALSE(caule.child(0)->activeSelf());
    EXPECT_EQ(caule.getComponent<engine::UiImage>()->color, figura(0).CoresParaEscolher[2]);
    EXPECT_FALSE(caule.getComponent<engine::Button>()->enabled());

    // The painted cell's button is disabled, so PintaPixel is called directly to show that the
    // method itself also ignores a painted cell. Otherwise the count would go past the total and
    // completion would be misjudged.
    jogo().PintaPixel(&caule);  // as if tapped again
    jogo().PintaPixel(&celula(0, 0));
    toca(celula(0, 0));
    frames(1);
    EXPECT_EQ(jogo().pixelsPintados(), 1);
    EXPECT_TRUE(entradaLigada());
}

TEST_F(PixelGame, CompletionMarksOnlyThePicturesEntryOfTheRecord) {
    struct Caso {
        std::string antes;
        std::string depois;
    };
    // Picture 4 owns entry 4. The cases cover an entry still open, one already done, and a record
    // too short to have it, which must not be extended.
    const Caso casos[] = {
        {kPixelVazio, "N|N|N|N|S|N|N|N|N|N|N|N|N"},
        {"N|N|N|N|S|N|N|N|N|N|N|N|N", "N|N|N|N|S|N|N|N|N|N|N|N|N"},
        {"S|N", "S|N"},  // no entry 4: stored as it was
    };
    for (const auto& caso : casos) {
        Registros r;
        r.didaticos = "S|S|S|S|S|N|N|N|N|N";
        r.pixel = caso.antes;
        abre(r);
        escolhe(4);
        pintaTudo();
        // The last of the 92 cells opens the score box and blocks input while the final sound
        // plays.
        EXPECT_EQ(jogo().pixelsPintados(), 92);
        EXPECT_EQ(fresh.store().getString("atvPixelCompletasaluno1"), caso.depois) << caso.antes;
        EXPECT_TRUE(jogo().BoxScore->activeSelf());
        EXPECT_FALSE(entradaLigada());
        seconds(2.0);  // SomFinal is 1.96 s
        EXPECT_TRUE(entradaLigada());
    }
}

TEST_F(PixelGame, ZoomStepsByHalvesBetweenOneAndThreeAndSwitchesScrollingAtOne) {
    abre();
    escolhe(0);
    SceneObject& grade = *jogo().ContentPixel;
    // The grid is the scrolled content, with the scroll component two levels above it.
    auto* rolagem = grade.parent()->parent()->getComponent<engine::ScrollRect>();
    ASSERT_NE(rolagem, nullptr);
    EXPECT_FALSE(rolagem->horizontal);

    jogo().GerenciaEscala(false);  // at 1.0: nothing
    EXPECT_FLOAT_EQ(grade.localScale().x, 1.0f);
    EXPECT_TRUE(entradaLigada());
    jogo().GerenciaEscala(true);
    EXPECT_FLOAT_EQ(grade.localScale().y, 1.5f);
    // Leaving scale 1.0 switches scrolling on and blocks input for a moment; steps between larger
    // scales do neither.
    EXPECT_FALSE(entradaLigada());
    seconds(0.45);
    EXPECT_TRUE(entradaLigada());
    EXPECT_TRUE(rolagem->horizontal);
    EXPECT_TRUE(rolagem->vertical);
    // From 1.5 the first three steps reach 3.0 and the fourth is ignored.
    for (int i = 0; i < 4; ++i) jogo().GerenciaEscala(true);
    EXPECT_FLOAT_EQ(grade.localScale().x, 3.0f);
    EXPECT_TRUE(entradaLigada());  // no switch away from 1.0

    // Goes from 3.0 through 2.5 and 2.0 to 1.5, still above 1.0, so input stays on. The next step
    // reaches 1.0 and pauses again while scrolling is switched off.
    for (int i = 0; i < 3; ++i) jogo().GerenciaEscala(false);
    EXPECT_FLOAT_EQ(grade.localScale().x, 1.5f);
    EXPECT_TRUE(entradaLigada());
    jogo().GerenciaEscala(false);
    EXPECT_FLOAT_EQ(grade.localScale().x, 1.0f);
    EXPECT_FALSE(entradaLigada());
    seconds(0.45);
    EXPECT_FALSE(rolagem->horizontal);
    EXPECT_FALSE(rolagem->vertical);
    EXPECT_TRUE(entradaLigada());
}

TEST_F(PixelGame, ArPanelAnimationIgnoresTogglesAndChoicesUntilItEnds) {
    abre({"S|N|N|N|N|N|N|N|N|N", "N|S|N|N|N|N|N|N|N|N"});
    SceneObject& box = *jogo().BoxDesenhosRA;
    EXPECT_EQ(box.localScale(), engine::Vec3(0, 0, 0));
    jogo().GerenciaBoxRA();
    seconds(0.3);
    jogo().GerenciaBoxRA();  // ignored
    // AR entry 1 is done, so picture 10 is open and the running animation is what turns this
    // choice away. The same call succeeds further down.
    jogo().EscolheJogo(10);  // ignored
    EXPECT_TRUE(jogo().BoxEscolheJogo->activeSelf());
    EXPECT_FALSE(jogo().podeClicarRA());
    seconds(0.4);
    EXPECT_EQ(box.localScale(), engine::Vec3(1, 1, 1));
    EXPECT_TRUE(jogo().podeClicarRA());
    jogo().GerenciaBoxRA();
    seconds(0.7);
    EXPECT_EQ(box.localScale(), engine::Vec3(0, 0, 0));

    // Valid picture numbers are 0 to 12, so 13 must leave the choice screen as it is.
    jogo().EscolheJogo(13);  // no such picture
    EXPECT_TRUE(jogo().BoxEscolheJogo->activeSelf());
    jogo().EscolheJogo(10);
    EXPECT_EQ(jogo().totalPixelsDesenho(), 71);
    jogo().EscolheJogo(11);  // the grid is built once
    EXPECT_EQ(jogo().ContentPixel->childCount(), 121u);
    EXPECT_EQ(jogo().numJogo(), 10);
}

TEST_F(PixelGame, BackToTheChoiceReloadsTheSceneAndTheExitGoesToTheMainMenu) {
    abre({"S|N|N|N|N|N|N|N|N|N"});
    escolhe(0);
    jogo().FinalizaOuVolta();
    // The reload replaces the game object, so the checks call jogo() afresh; a reference kept from
    // before would dangle.
    frames(2);
    EXPECT_EQ(world.activeSceneName(), "PixelGame");
    EXPECT_TRUE(jogo().BoxEscolheJogo->activeSelf());
    EXPECT_EQ(jogo().numJogo(), -1);
    EXPECT_EQ(jogo().ContentPixel->childCount(), 0u);

    jogo().SairJogoPixel();
    EXPECT_TRUE(jogo().Load->activeSelf());
    // The loading picture shows at once but the scene changes about two seconds later: not yet at
    // 1.9 s, done by 2.4 s.
    seconds(1.9);
    EXPECT_EQ(world.activeSceneName(), "PixelGame");
    seconds(0.5);
    EXPECT_EQ(world.activeSceneName(), "menuPrincipal");
}
