#include <set>
#include <stdexcept>
#include <utility>

#include "activities/games/Game3.h"
#include "activities/host/ArrastarSoltar.h"
#include "engine/media/Texture.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/UiImage.h"
#include "tests/activities/games/ActivityHostScene.h"

using namespace gamestest;
using meadow::ArrastarSoltar;
using meadow::Game3;

namespace {

constexpr const char* kPuzzles[] = {"Pipa", "Ursinho"};
constexpr const char* kWords[] = {"Audios/Game3/kite", "Audios/Game3/teddy"};
constexpr float kCell = 200;
constexpr float kPlaceCollider = 140;   // smaller than the cell: a gap between the places
constexpr float kPieceCollider = 50;    // a sensor at the piece's middle
// Lower-left corners of the places (2 x 2 on the right) and of the tray slots (on the left).
constexpr std::pair<float, float> kPlaces[] = {{1200, 620}, {1400, 620}, {1200, 420}, {1400, 420}};
constexpr std::pair<float, float> kTray[] = {{200, 700}, {450, 700}, {200, 350}, {450, 350}};

// Lesson 3 as its template has it: two boards, each with four places named Lugar<puzzle><k>
// (tagged "Colisor", trigger colliders smaller than the cell) and four pieces Peca<puzzle><k>
// with a picture, a small collider, a kinematic body and ArrastarSoltar whose drop event is
// bound to Game3.Colisao. Both boards start hidden.
class Game3Scene : public ActivityHostScene {
protected:
    void SetUp() override {
        auto root = activityRoot("Game3");
        auto& g = root->addComponent<Game3>();
        const auto picture = engine::Resources::load<engine::Texture>("Imagens/Jogos/Game3/kite_0");
        for (int q = 0; q < 2; ++q) {
            auto box = uiBox(kPuzzles[q], root.get(), {0, 0, kScreen.x, kScreen.y});
            box->setActive(false);
            meadow::QuebraCabeca puzzle;
            puzzle.Audio = clip(kWords[q]);
            puzzle.Box = engine::ObjectRef(box.get());
            for (int k = 0; k < 4; ++k) {
                auto place = uiBox(std::string("Lugar") + kPuzzles[q] + std::to_string(k), box.get(),
                                   {kPlaces[k].first, kPlaces[k].second, kCell, kCell});
                place->setTag("Colisor");
                auto& c = place->addComponent<engine::BoxCollider2D>();
                c.isTrigger = true;
                c.fitRect = false;
                c.size = {kPlaceCollider, kPlaceCollider};
                c.offset = {kCell / 2, kCell / 2};
            }
            for (int k = 0; k < 4; ++k) {
                auto piece = uiBox(std::string("Peca") + kPuzzles[q] + std::to_string(k), box.get(),
                                   {kTray[k].first, kTray[k].second, kCell, kCell});
                auto& image = piece->addComponent<engine::UiImage>();
                image.sprite = engine::AssetRef<engine::Texture>(picture);
                auto& c = piece->addComponent<engine::BoxCollider2D>();
                c.fitRect = false;
                c.size = {kPieceCollider, kPieceCollider};
                c.offset = {kCell / 2, kCell / 2};
                piece->addComponent<engine::Rigidbody2D>().bodyType = engine::RigidbodyType2D::Kinematic;
                engine::EventBinding drop;
                drop.target = engine::ObjectRef(root.get());
                drop.component = &engine::typeOf<Game3>();
                drop.operation = "Colisao";
                piece->addComponent<ArrastarSoltar>().EventoSoltar.bindings.push_back(drop);
                puzzle.Pecas.push_back(engine::ObjectRef(piece.get()));
            }
            g.ListaQuebraCabecas.push_back(puzzle);
        }
        g.SomEncaixe = clip("Audios/SomAcerto");
        g.SomErro = clip("Audios/SomErro");
        g.SomFinal = clip("Audios/SomFinal");
        open(root, 2);
        game = activity().getComponent<Game3>();
        ASSERT_NE(game, nullptr);
    }

    SceneObject& box(int q) const { return child(kPuzzles[q]); }
    SceneObject& place(int q, int k) const {
        return child(std::string(kPuzzles[q]) + "/Lugar" + kPuzzles[q] + std::to_string(k));
    }
    SceneObject& piece(int q, int k) const {
        return child(std::string(kPuzzles[q]) + "/Peca" + kPuzzles[q] + std::to_string(k));
    }
    bool draggable(SceneObject& p) const { return p.getComponent<ArrastarSoltar>()->enabled(); }

    // What the drag component does on a drop: the pair to the host, then its drop event.
    static void drop(SceneObject& target, SceneObject& p) {
        meadow::UteisDidaticos::Colidiu(&target, &p);
        p.getComponent<ArrastarSoltar>()->EventoSoltar.raise();
    }
    // Puts the four pieces of puzzle q on their places; the last one completes it.
    void solve(int q) {
        for (int k = 0; k < 4; ++k) {
            drop(place(q, k), piece(q, k));
            EXPECT_EQ(piece(q, k).position(), place(q, k).position()) << "a placed piece sits exactly on its place";
            EXPECT_FALSE(draggable(piece(q, k)));
            EXPECT_TRUE(inputOn()) << "input is back on after each drop";
            EXPECT_EQ(game->encaixadas(), k == 3 ? 0 : k + 1);
        }
    }

    Game3* game = nullptr;
};

} // namespace

TEST_F(Game3Scene, TwoPuzzlesInOrderEachWordSaidOnceThenTheLessonIsRecorded) {
    // Start: the first board shows with its pieces shuffled among the tray slots, the second
    // stays hidden, every piece ignores taps on its transparent parts, and input is on.
    EXPECT_TRUE(box(0).activeSelf());
    EXPECT_FALSE(box(1).activeSelf());
    EXPECT_TRUE(inputOn());
    std::set<std::pair<float, float>> slots;
    for (int k = 0; k < 4; ++k) slots.insert({piece(0, k).position().x, piece(0, k).position().y});
    std::set<std::pair<float, float>> tray;
    for (auto [x, y] : kTray) tray.insert({x, y});
    EXPECT_EQ(slots, tray);
    for (int q = 0; q < 2; ++q)
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(piece(q, k).getComponent<engine::UiImage>()->alphaHitTestMinimumThreshold, 0.1f);

    // A piece on another piece's place is wrong: it stays in play where its drag began.
    const engine::Vec3 before = piece(0, 0).position();
    drop(place(0, 1), piece(0, 0));
    EXPECT_EQ(piece(0, 0).position(), before);
    EXPECT_TRUE(draggable(piece(0, 0)));
    EXPECT_EQ(game->encaixadas(), 0);
    EXPECT_TRUE(inputOn());

    solve(0);
    EXPECT_EQ(game->rodada(), 1);
    // A piece already in place reported again counts for nothing, and neither does an empty report.
    drop(place(0, 3), piece(0, 3));
    meadow::UteisDidaticos::ColisorAndObjeto = {};
    game->Colisao();
    EXPECT_EQ(game->encaixadas(), 0);

    // One second, then the word with input off; then the first board goes and, half a second
    // later, the second one comes.
    EXPECT_NEAR(untilInput(false), 1.0, 0.03);
    EXPECT_NEAR(untilInput(true), length(clip(kWords[0])) + 0.5, 0.06);
    EXPECT_FALSE(box(0).activeSelf());
    EXPECT_TRUE(box(1).activeSelf());
    EXPECT_EQ(completed(2), "N") << "the first puzzle never ends the activity";
    slots.clear();
    for (int k = 0; k < 4; ++k) slots.insert({piece(1, k).position().x, piece(1, k).position().y});
    EXPECT_EQ(slots, tray);

    // The second puzzle: its word, the final sound and the end through the host.
    solve(1);
    EXPECT_EQ(game->rodada(), 2);
    EXPECT_NEAR(untilInput(false), 1.0, 0.03);
    EXPECT_NEAR(untilInput(true), length(clip(kWords[1])), 0.05);
    EXPECT_EQ(completed(2), "S");
    EXPECT_EQ(completed(1), "N");
    EXPECT_TRUE(host->CanvasRecompensa->activeSelf());
    // Nothing further is said: input stays on over the reward panel.
    seconds(5);
    EXPECT_TRUE(inputOn());
    EXPECT_TRUE(box(1).activeSelf()) << "the finished picture stays under the reward panel";
}

TEST_F(Game3Scene, DraggingPiecesThroughTheUi) {
    SceneObject& p = piece(0, 2);
    const Vec2 start = center(p);

    // Released over another place: back to the start, still draggable.
    drag(start, center(place(0, 0)));
    frame();
    EXPECT_EQ(center(p), start);
    EXPECT_TRUE(draggable(p));

    // Released in the gap between two places: nothing is reported.
    const Vec2 gap = (center(place(0, 0)) + center(place(0, 1))) * 0.5f;
    drag(start, gap);
    frame();
    EXPECT_EQ(center(p), start);
    EXPECT_EQ(game->encaixadas(), 0);

    // A touch on a transparent corner of the picture does not grab the piece.
    const engine::Rect r = p.rect()->worldRect();
    drag({r.x + 3, r.y + r.height - 3}, center(place(0, 2)));
    frame();
    EXPECT_EQ(center(p), start);
    EXPECT_TRUE(draggable(p));

    // On its own place it snaps there and can no longer be dragged.
    drag(start, center(place(0, 2)) + Vec2{30, -25});
    frame();
    EXPECT_EQ(p.position(), place(0, 2).position());
    EXPECT_FALSE(draggable(p));
    EXPECT_EQ(game->encaixadas(), 1);
    const Vec2 placed = center(p);
    drag(placed, start);
    frame();
    EXPECT_EQ(center(p), placed);
    EXPECT_EQ(game->encaixadas(), 1);
}
