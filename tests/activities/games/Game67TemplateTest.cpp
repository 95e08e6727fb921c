// Lessons 6 and 7 as they ship: the templates of the content folder, played to the end the way a
// pupil plays them, by dragging and tapping at the pictures' places on the screen.
#include <stdexcept>

#include "activities/games/Game6.h"
#include "activities/games/Game7.h"
#include "engine/ui/Button.h"
#include "tests/activities/games/ActivityHostScene.h"

using namespace gamestest;

namespace {

class ShippedLessons67 : public ActivityHostScene {
protected:
    // The direct child of the activity whose name ends in `suffix` and that is no target.
    SceneObject& endingIn(const std::string& suffix) const {
        for (const auto& c : activity().children())
            if (c->name().ends_with(suffix) && !c->compareTag("Colisor")) return *c;
        throw std::runtime_error("no object ending in " + suffix);
    }
    static bool inside(const engine::Rect& inner, const engine::Rect& outer) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
               inner.y + inner.height <= outer.y + outer.height;
    }
};

} // namespace

TEST_F(ShippedLessons67, Lesson6IsPlayedByDraggingAsManyAsAreAskedIntoTheBasket) {
    open(shipped("Game6"), 5);
    auto* game = activity().getComponent<meadow::Game6>();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->Rodadas.size(), 8u);
    std::vector<Clip> audios;
    for (const auto& r : game->Rodadas) audios.push_back(r.Audio);
    SceneObject& cesta = child("Cesta");
    for (int round = 0; round < 8; ++round) {
        untilPromptHeard();
        const int k = prompt(audios);
        ASSERT_GE(k, 0) << "round " << round;
        const auto& rodada = game->Rodadas[static_cast<std::size_t>(k)];
        ASSERT_GE(rodada.Quantidade, 1);
        ASSERT_LE(rodada.Quantidade, 5);
        SceneObject& item = endingIn(std::to_string(k));
        for (int n = 0; n < rodada.Quantidade; ++n) {
            drag(center(item), center(cesta));
            frame();
        }
        SceneObject& content = *rodada.Content.get();
        ASSERT_EQ(content.childCount(), static_cast<std::size_t>(rodada.Quantidade)) << item.name();
        // The copies lie side by side in the basket, each drawn at half the item's size.
        frame();
        const engine::Rect fundo = cesta.rect()->worldRect();
        for (std::size_t c = 0; c < content.childCount(); ++c) {
            SceneObject& copia = *content.child(c);
            const engine::Rect r = copia.rect()->worldRect();
            EXPECT_NEAR(r.width, item.rect()->worldRect().width / 2, 1) << copia.name();
            EXPECT_TRUE(inside(r, fundo)) << copia.name() << " outside the basket";
            if (c > 0) {
                EXPECT_GT(r.x, content.child(c - 1)->rect()->worldRect().x + r.width * 0.9f) << "copies overlap";
            }
        }
    }
    seconds(1.1 + length(clip("Audios/SomFinal")));
    EXPECT_EQ(completed(5), "S");
}

TEST_F(ShippedLessons67, Lesson7IsPlayedByFindingTheSixPairs) {
    open(shipped("Game7"), 6);
    auto* game = activity().getComponent<meadow::Game7>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(child("Segundos").getComponent<engine::Text>()->text, "10");
    seconds(10.1);
    EXPECT_FALSE(child("Segundos").activeSelf());
    // A wrong pair first, then the six right ones.
    tap(center(child("Carta0A")));
    tap(center(child("Carta1A")));
    untilInput(true);
    seconds(0.3);
    for (int item = 0; item < 6; ++item) {
        tap(center(child("Carta" + std::to_string(item) + "A")));
        tap(center(child("Carta" + std::to_string(item) + "B")));
        EXPECT_FALSE(inputOn()) << "pair " << item;
        untilInput(true);
        EXPECT_FALSE(child("Carta" + std::to_string(item) + "A").getComponent<engine::Button>()->isInteractable());
    }
    seconds(1.1);
    EXPECT_EQ(completed(6), "S");
}
