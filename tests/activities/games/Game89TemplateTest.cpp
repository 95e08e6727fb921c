// Lessons 8 and 9 as they ship: the templates of the content folder, played to the end the way a
// pupil plays them, by dragging at the pieces' places on the screen.
#include <algorithm>
#include <stdexcept>

#include "activities/games/Game8.h"
#include "activities/games/Game9.h"
#include "engine/media/Png.h"
#include "engine/platform/Resources.h"
#include "engine/ui/RawImage.h"
#include "tests/activities/games/ActivityHostScene.h"

using namespace gamestest;

namespace {

// Plays two shipped lesson templates through the host scene: each test opens a template, finds its
// game component, drags or taps at screen positions and then waits out the sounds before it checks
// progress. The reach and drag helpers serve the tests that run in the scene. The last test needs
// no scene and compares the picture files pixel by pixel.
class Game89Templates : public ActivityHostScene {
protected:
    // What a pupil can touch keeps clear of the side buttons (right column), the arrows and the
    // lesson number (left corners) on the 2208x1242 reference screen, and is large enough to hit.
    static void expectReachable(const SceneObject& o) {
        const engine::Rect r = o.rect()->worldRect();
        EXPECT_GE(r.x, 300) << o.name();
        EXPECT_LE(r.x + r.width, kScreen.x - 250) << o.name();
        EXPECT_GE(r.y, 120) << o.name();
        EXPECT_LE(r.y + r.height, kScreen.y - 150) << o.name();
        // The shorter side decides, so a strip of 400 by 50 fails although it is wide.
        EXPECT_GE(std::min(r.width, r.height), 96) << o.name();
    }
    // Both centres are taken before the drag starts; the extra frame lets the release be handled
    // before the caller checks the result.
    void dragOnto(SceneObject& piece, SceneObject& target) {
        drag(center(piece), center(target));
        frame();
    }
};

} // namespace

TEST_F(Game89Templates, Lesson8IsPlayedByPuttingTogetherTheCarAndTheBus) {
    open(shipped("Game8"), 7);
    auto* game = activity().getComponent<meadow::Game8>();
    ASSERT_NE(game, nullptr);
    // Fatal, because the loop below indexes the list with 0 and 1.
    ASSERT_EQ(game->ListaQuebraCabecas.size(), 2u);
    seconds(1);
    const char* caixas[] = {"Carro", "Onibus"};
    for (int p = 0; p < 2; ++p) {
        const auto& q = game->ListaQuebraCabecas[static_cast<std::size_t>(p)];
        // For the second board this also shows that the wait at the end of the previous round
        // outlasted the change of boards.
        ASSERT_TRUE(q.Box->activeSelf()) << caixas[p];
        expectReachable(child(std::string(caixas[p]) + "/BtnSom" + caixas[p]));
        for (const auto& ref : q.pecas) {
            SceneObject& peca = *ref;
            expectReachable(peca);
            // The target comes from the last character of the piece's name, not from its place in
            // the list: a piece ending in 1 under Carro goes to "Carro/CarroLugar1". This holds
            // only for single-digit endings.
            const std::string lugar = std::string(caixas[p]) + "/" + caixas[p] + "Lugar" + peca.name().back();
            SceneObject& alvo = child(lugar);
            expectReachable(alvo);
            dragOnto(peca, alvo);
            EXPECT_EQ(peca.position(), alvo.position()) << peca.name();
        }
        // The round is counted as soon as the last piece fits, before any of the sounds are waited
        // for.
        EXPECT_EQ(game->rodada(), p + 1);
        // One second, the completion sound and the word, then half a second until the next board
        // shows; the 0.6 leaves a tenth to spare.
        seconds(1 + length(game->SomAcerto) + length(game->Audios[static_cast<std::size_t>(p)]) + 0.6);
    }
    EXPECT_EQ(completed(7), "S");
}

TEST_F(Game89Templates, Lesson9IsPlayedByCompletingTheSunTheRainAndTheSnowman) {
    open(shipped("Game9"), 8);
    auto* game = activity().getComponent<meadow::Game9>();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->Lista.size(), 3u);
    ASSERT_EQ(game->BoxObjetos.size(), 6u);
    ASSERT_EQ(game->BoxColisores.size(), 6u);
    seconds(1);
    // The template lays out the first picture as the activity sets up every other one.
    for (std::size_t i = 0; i < 6; ++i) {
        auto* slot = game->BoxColisores[i]->getComponent<engine::RawImage>();
        // Comparing pointers demands the very same loaded texture, not just an equal picture.
        EXPECT_EQ(slot->texture.get(), game->Lista[0].Pecas[i].get());
        EXPECT_FLOAT_EQ(slot->color.a, meadow::Game9::kAlphaVazio);
        EXPECT_EQ(game->BoxObjetos[i]->getComponent<engine::RawImage>()->texture.get(), game->Lista[0].Pecas[i].get());
    }
    for (int f = 0; f < 3; ++f) {
        // With nothing chosen from the menu, the pictures come in list order.
        EXPECT_EQ(game->idImagem(), f);
        for (std::size_t i = 0; i < 6; ++i) {
            SceneObject& peca = *game->BoxObjetos[i];
            SceneObject& slot = *game->BoxColisores[i];
            expectReachable(peca);
            expectReachable(slot);
            dragOnto(peca, slot);
            // A filled slot turns from faint to opaque, so opacity is the sign of a fit here,
            // where lesson 8 compares positions.
            EXPECT_FLOAT_EQ(slot.getComponent<engine::RawImage>()->color.a, 1) << f << " " << slot.name();
        }
        EXPECT_EQ(game->rodada(), f + 1);
        seconds(1 + length(game->Lista[static_cast<std::size_t>(f)].Audio) + 0.6);
    }
    EXPECT_EQ(completed(8), "S");
}

TEST_F(Game89Templates, Lesson9sMenuPicksAPictureByTapping) {
    open(shipped("Game9"), 8);
    auto* game = activity().getComponent<meadow::Game9>();
    ASSERT_NE(game, nullptr);
    seconds(1);
    host->MenuAtividade();
    SceneObject& menu = child("MenuQuebraCabeca");
    ASSERT_TRUE(menu.activeSelf());
    for (int f = 0; f < 3; ++f) expectReachable(child("MenuQuebraCabeca/BotaoFigura" + std::to_string(f)));
    expectReachable(child("MenuQuebraCabeca/BtnFecharMenu"));
    tap(center(child("MenuQuebraCabeca/BotaoFigura2")));
    EXPECT_FALSE(menu.activeSelf());
    EXPECT_EQ(game->idImagem(), 2);
    // The index alone could change without the board; this checks that the first slot really shows
    // the chosen picture.
    EXPECT_EQ(game->BoxColisores[0]->getComponent<engine::RawImage>()->texture.get(), game->Lista[2].Pecas[0].get());
    // The choice closed the menu, so it has to be opened again before its close button can be
    // tapped.
    host->MenuAtividade();
    tap(center(child("MenuQuebraCabeca/BtnFecharMenu")));
    EXPECT_FALSE(menu.activeSelf());
}

// Only the exact slot counts, so no two of the eighteen pieces may look alike, and no piece may
// look like another picture's piece of the same place (lookalikes differed in 2–4 % of pixels).
TEST(Game9Pecas, EveryPieceOfTheThreePicturesIsDistinct) {
    std::vector<std::pair<std::string, engine::Image>> pecas;
    for (const char* figura : {"sun", "rain", "snowman"})
        for (int i = 0; i < 6; ++i) {
            const std::string nome = std::string(figura) + "_" + std::to_string(i);
            auto png = engine::Png::decodeFile(engine::Resources::contentFolder() / "Resources/Imagens/Jogos/Game9" /
                                               (nome + ".png"));
            // Stops here on a failed decode, since the next step dereferences the image.
            ASSERT_TRUE(png) << nome << ": " << png.error;
            pecas.emplace_back(nome, std::move(*png.image));
        }
    // Starting b after a compares each pair once: 18 pieces give 153 pairs.
    for (std::size_t a = 0; a < pecas.size(); ++a)
        for (std::size_t b = a + 1; b < pecas.size(); ++b) {
            const engine::Image& x = pecas[a].second;
            const engine::Image& y = pecas[b].second;
            // Equal sizes are a precondition of the loops below, which read y within the bounds of
            // x.
            ASSERT_EQ(x.width(), y.width());
            ASSERT_EQ(x.height(), y.height());
            int diferentes = 0;
            for (int py = 0; py < x.height(); ++py)
                for (int px = 0; px < x.width(); ++px) {
                    const auto p = x.pixel(px, py), q = y.pixel(px, py);
                    // Sums the three channel differences: 20, 20 and 20 make 60 and do not count,
                    // while 21, 20 and 20 make 61 and do.
                    const int d = std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
                    diferentes += d > 60 ? 1 : 0;
                }
            // More than a twentieth of the pixels must differ; at 200 by 200 that means at least
            // 2001 of 40000.
            EXPECT_GT(diferentes, x.width() * x.height() / 20) << pecas[a].first << " and " << pecas[b].first;
        }
}
