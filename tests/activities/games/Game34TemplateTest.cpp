// Lessons 3 and 4 as they ship: the templates of the content folder, played to the end the way a
// pupil plays them, by dragging the pieces and tapping the buttons at their places on the screen,
// and laid out so that a 4:3 screen shows them clear of the side buttons and the arrows.
#include <stdexcept>

#include "activities/games/Game3.h"
#include "activities/games/Game4.h"
#include "activities/host/ArrastarSoltar.h"
#include "engine/physics/BoxCollider2D.h"
#include "tests/activities/games/ActivityHostScene.h"

using namespace gamestest;

namespace {

// On a 4:3 screen the canvas scaler (width and height matched half each) shows 1912 of the 2208
// reference units across; the arrows and the side buttons take 185 units at each edge.
constexpr float kHalfWidth43 = 1912.0f / 2 - 185;
constexpr float kMinTouch = 96;

class Game34Templates : public ActivityHostScene {
protected:
    // A touch target is large enough and lies where a 4:3 screen shows it, clear of the buttons.
    static void expectReachable(const SceneObject& o) {
        const engine::Rect r = o.rect()->worldRect();
        EXPECT_GE(r.width, kMinTouch) << o.name();
        EXPECT_GE(r.height, kMinTouch) << o.name();
        EXPECT_GE(r.x, kScreen.x / 2 - kHalfWidth43) << o.name();
        EXPECT_LE(r.x + r.width, kScreen.x / 2 + kHalfWidth43) << o.name();
        EXPECT_GE(r.y, 150) << o.name();
        EXPECT_LE(r.y + r.height, kScreen.y - 150) << o.name();
    }
};

} // namespace

TEST_F(Game34Templates, Lesson3IsPlayedByDraggingEveryPieceOfBothToysHome) {
    open(shipped("Game3"), 2);
    auto* game = activity().getComponent<meadow::Game3>();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->ListaQuebraCabecas.size(), 2u);
    for (int q = 0; q < 2; ++q) {
        const auto& puzzle = game->ListaQuebraCabecas[static_cast<std::size_t>(q)];
        SceneObject& box = *puzzle.Box;
        ASSERT_TRUE(box.activeSelf()) << box.name();
        ASSERT_TRUE(inputOn());
        ASSERT_EQ(puzzle.Pecas.size(), 4u);
        // Between two places there is more room than a piece's sensor, so a piece never lands
        // on two places at once.
        std::vector<engine::Rect> places;
        for (int k = 0; k < 4; ++k) {
            SceneObject& place = child(box.name() + "/Lugar" + box.name() + std::to_string(k));
            places.push_back(place.getComponent<engine::BoxCollider2D>()->worldQuad().bounds());
        }
        const engine::Rect sensor = puzzle.Pecas[0]->getComponent<engine::BoxCollider2D>()->worldQuad().bounds();
        for (std::size_t a = 0; a < places.size(); ++a)
            for (std::size_t b = a + 1; b < places.size(); ++b) {
                const float gapX = std::max(places[b].x - (places[a].x + places[a].width), places[a].x - (places[b].x + places[b].width));
                const float gapY = std::max(places[b].y - (places[a].y + places[a].height), places[a].y - (places[b].y + places[b].height));
                EXPECT_GT(std::max(gapX, gapY), std::max(sensor.width, sensor.height)) << a << " and " << b;
            }
        for (int k = 0; k < 4; ++k) {
            SceneObject& piece = *puzzle.Pecas[static_cast<std::size_t>(k)];
            SceneObject& place = child(box.name() + "/Lugar" + box.name() + std::to_string(k));
            expectReachable(piece);
            expectReachable(place);
            drag(center(piece), center(place));
            frame();
            EXPECT_EQ(piece.position(), place.position()) << piece.name();
            EXPECT_FALSE(piece.getComponent<meadow::ArrastarSoltar>()->enabled()) << piece.name();
        }
        // The word, then the next toy (or the end).
        untilInput(false);
        untilInput(true);
    }
    EXPECT_EQ(completed(2), "S");
}

TEST_F(Game34Templates, Lesson4IsPlayedByTappingEveryThingOfTheColourThatIsSaid) {
    open(shipped("Game4"), 3);
    auto* game = activity().getComponent<meadow::Game4>();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->Rodadas.size(), 4u);
    for (std::size_t t = 0; t < game->Rodadas.size(); ++t) {
        const auto& turn = game->Rodadas[t];
        untilPromptHeard();
        ASSERT_EQ(meadow::UteisDidaticos::AudioDidatico.get(), turn.Audio.get()) << "turn " << t;
        ASSERT_TRUE(turn.Box->activeSelf());
        EXPECT_GE(turn.NumRespostas, 2);
        EXPECT_LE(turn.NumRespostas, 3);
        ASSERT_GT(static_cast<int>(turn.Bts.size()), turn.NumRespostas);
        for (const auto& b : turn.Bts) expectReachable(*b);
        // One wrong thing first: it is not counted.
        tap(center(*turn.Bts.back()));
        untilInput(true);
        for (int i = 0; i < turn.NumRespostas; ++i) {
            EXPECT_EQ(game->contRodada(), static_cast<int>(t));
            tap(center(*turn.Bts[static_cast<std::size_t>(i)]));
            EXPECT_FALSE(inputOn());
            seconds(1.5);
        }
    }
    EXPECT_EQ(completed(3), "S");
}
