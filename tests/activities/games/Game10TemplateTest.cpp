// Lesson 10 as it ships: the template of the content folder, played to the end the way a pupil
// plays it, by dragging each number onto the group it counts.
#include <stdexcept>

#include "activities/games/Game10.h"
#include "tests/activities/games/ActivityHostScene.h"

using namespace gamestest;

namespace {

class ShippedGame10 : public ActivityHostScene {
protected:
    void SetUp() override {
        open(shipped("Game10"), 9);
        game = activity().getComponent<meadow::Game10>();
        ASSERT_NE(game, nullptr);
    }
    // The target of figure number k: the child tagged "Colisor" whose name ends in k.
    SceneObject& alvo(int k) const {
        for (const auto& c : activity().children())
            if (c->compareTag("Colisor") && c->name().ends_with(std::to_string(k))) return *c;
        throw std::runtime_error("no target for " + std::to_string(k));
    }

    meadow::Game10* game = nullptr;
};

} // namespace

TEST_F(ShippedGame10, EveryNumberAndGroupKeepsClearOfTheSideButtonsOnA4by3Screen) {
    // On a 4:3 screen the reference canvas is about 1912 wide; the side buttons and the arrows
    // take the outer 240 of each side, the lesson number the top left corner.
    const Vec2 meio = kScreen * 0.5f;
    ASSERT_EQ(game->Info.Figuras.size(), 10u);
    ASSERT_EQ(game->Info.Audio.size(), 10u);
    for (int k = 0; k < 10; ++k) {
        for (const SceneObject* o : {game->Info.Figuras[static_cast<std::size_t>(k)].get(), &alvo(k)}) {
            ASSERT_NE(o, nullptr);
            const engine::Rect r = o->rect()->worldRect();
            EXPECT_GE(r.x, meio.x - 720) << o->name();
            EXPECT_LE(r.x + r.width, meio.x + 720) << o->name();
            EXPECT_GE(r.y, meio.y - 600) << o->name();
            EXPECT_LE(r.y + r.height, meio.y + 600) << o->name();
            EXPECT_GE(std::min(r.width, r.height), 96) << o->name() << " is too small to touch";
        }
        EXPECT_FALSE(alvo(k).child(0)->activeSelf()) << "the picture of " << alvo(k).name() << " shows at the start";
    }
}

TEST_F(ShippedGame10, Lesson10IsPlayedByDraggingEachNumberOntoItsGroup) {
    // A wrong group first: the number comes back.
    SceneObject& um = *game->Info.Figuras[0];
    const Vec2 casa = center(um);
    drag(casa, center(alvo(4)));
    frame();
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(center(um), casa);
    untilInput(true);

    for (int k = 9; k >= 0; --k) {
        SceneObject& numero = *game->Info.Figuras[static_cast<std::size_t>(k)];
        drag(center(numero), center(alvo(k)));
        frame();
        EXPECT_FALSE(numero.activeSelf()) << numero.name() << " onto " << alvo(k).name();
        EXPECT_TRUE(alvo(k).child(0)->activeSelf()) << alvo(k).name();
        if (k > 0) untilInput(true);
    }
    seconds(length(game->Info.Audio[0]) + 0.6);
    EXPECT_EQ(game->contador(), 10);
    EXPECT_EQ(completed(9), "S");
    EXPECT_TRUE(host->CanvasRecompensa->activeSelf());
}
