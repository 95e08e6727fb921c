// Lesson 5 as it ships: the template of the content folder, played to the end the way a pupil
// plays it, by tapping and dragging the pictures at their places on the screen.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "activities/games/Game5.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/RawImage.h"
#include "tests/activities/games/ActivityHostScene.h"

using namespace gamestest;

namespace {

// The room code of picture n in part p, as the lesson plans it.
constexpr int kAlvo[7][2] = {{0, 0}, {0, 1}, {1, 2}, {1, 2}, {2, 3}, {3, 4}, {4, 4}};

// Opens the shipped template as activity 4 and looks pictures and rooms up by name on each call,
// so no test relies on a place stored earlier.
class ShippedGame5 : public ActivityHostScene {
protected:
    void SetUp() override {
        open(shipped("Game5"), 4);
        game = activity().getComponent<meadow::Game5>();
        ASSERT_NE(game, nullptr);
    }

    // Also finds a picture that is already placed and inactive, which the checks after a drop
    // need. A missing one throws with its name instead of giving a null reference.
    SceneObject& figura(int n) const {
        SceneObject* f = activity().findChild("Figura" + std::to_string(n));
        if (!f) throw std::runtime_error("no Figura" + std::to_string(n));
        return *f;
    }
    // The room whose name ends in the code.
    SceneObject& comodo(int codigo) const {
        // Only the last character of the name is compared, so a code must be a single digit:
        // comodo(4) is the first child tagged Colisor whose name ends in 4.
        for (const auto& c : activity().children())
            if (c->compareTag("Colisor") && c->name().back() == static_cast<char>('0' + codigo)) return *c;
        throw std::runtime_error("no room " + std::to_string(codigo));
    }
    static engine::Rect caixa(const SceneObject& o) { return o.getComponent<engine::BoxCollider2D>()->worldQuad().bounds(); }

    meadow::Game5* game = nullptr;
};

} // namespace

TEST_F(ShippedGame5, NoPictureCanTouchTwoRoomsAndNoneLiesOnARoom) {
    std::vector<engine::Rect> comodos;
    for (int c = 0; c < 5; ++c) comodos.push_back(caixa(comodo(c)));
    // The gap check at the end compares neighbours, so the rooms must run from left to right.
    std::sort(comodos.begin(), comodos.end(), [](const engine::Rect& a, const engine::Rect& b) { return a.x < b.x; });
    float largura = 0;
    for (int n = 0; n < 7; ++n) {
        const engine::Rect f = caixa(figura(n));
        largura = std::max({largura, f.width, f.height});
        for (const engine::Rect& c : comodos)
            EXPECT_FALSE(f.x < c.x + c.width && c.x < f.x + f.width && f.y < c.y + c.height && c.y < f.y + f.height)
                << "Figura" << n << " lies on a room, so it would be reported on every return";
    }
    // With rooms 300 wide at x 100 and 500 the gap is 100: a picture of 80 cannot reach both, one
    // of 120 could.
    for (std::size_t i = 1; i < comodos.size(); ++i)
        EXPECT_GT(comodos[i].x - (comodos[i - 1].x + comodos[i - 1].width), largura) << "rooms " << i - 1 << " and " << i;
}

TEST_F(ShippedGame5, Lesson5IsPlayedByDraggingEachPictureIntoItsRoomTwice) {
    frame();
    ASSERT_TRUE(inputOn());
    tap(center(figura(3)));
    EXPECT_EQ(activity().getComponent<engine::AudioSource>()->clip.path, "Audios/Game5/teddy");

    // The pan in the garden is wrong: back it comes, after the error sound.
    drag(center(figura(0)), center(comodo(4)));
    frame();
    EXPECT_TRUE(figura(0).activeSelf());
    untilInput(true);

    for (int p = 0; p < 2; ++p) {
        ASSERT_EQ(game->parte(), p);
        for (int n = 0; n < 7; ++n) {
            // Centres are read anew for each drag, since a picture may return at another place in
            // the second part. Figura1 goes to room 0 first and to room 1 after that.
            drag(center(figura(n)), center(comodo(kAlvo[n][p])));
            frame();
            EXPECT_FALSE(figura(n).activeSelf()) << "part " << p << ": Figura" << n << " into " << comodo(kAlvo[n][p]).name();
        }
        // This holds after the second part as well: the end comes only with the pause that
        // follows.
        EXPECT_EQ(completed(4), "N");
        seconds(1.1);
    }
    EXPECT_EQ(completed(4), "S");
}

TEST_F(ShippedGame5, TheSecondPartShowsTheSecondPicturesAndSaysTheirWords) {
    for (int n = 0; n < 7; ++n) {
        // Colidiu hands over the pair that Colisao(n) then judges, so it has to come first.
        meadow::UteisDidaticos::Colidiu(&comodo(kAlvo[n][0]), &figura(n));
        game->Colisao(n);
    }
    seconds(1.1);
    ASSERT_EQ(game->parte(), 1);
    const char* segunda[] = {"bowl", "clock", "bathtub", "soap", "piano", "snail", "butterfly"};
    for (int n = 0; n < 7; ++n) {
        EXPECT_TRUE(figura(n).activeSelf());
        EXPECT_EQ(figura(n).getComponent<engine::RawImage>()->texture.path, std::string("Imagens/Jogos/Game5/") + segunda[n]);
    }
    tap(center(figura(6)));
    EXPECT_EQ(activity().getComponent<engine::AudioSource>()->clip.path, "Audios/Game5/butterfly");
}
