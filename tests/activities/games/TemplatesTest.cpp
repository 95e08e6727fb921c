// Lessons 1 and 2 as they ship: the templates of the content folder, played to the end the way a
// pupil plays them, by tapping and dragging at the pictures' places on the screen.
#include <stdexcept>

#include "activities/games/Game1.h"
#include "activities/games/Game2.h"
#include "tests/activities/games/ActivityHostScene.h"

using namespace gamestest;

namespace {

class ShippedTemplates : public ActivityHostScene {
protected:
    // The child of the activity whose name ends in `suffix`, among the targets or the others.
    SceneObject& endingIn(const std::string& suffix, bool target = false) const {
        for (const auto& c : activity().children())
            if (c->name().ends_with(suffix) && c->compareTag("Colisor") == target && c->name() != "colisorBaixo") return *c;
        throw std::runtime_error("no object ending in " + suffix);
    }
    static bool onScreen(const SceneObject& o) {
        const Vec2 c = center(o);
        return c.y > 150 && c.y < kScreen.y - 150;
    }
};

} // namespace

TEST_F(ShippedTemplates, Lesson1IsPlayedByTappingTheFruitThatIsSaid) {
    open(shipped("Game1"), 0);
    auto* game = activity().getComponent<meadow::Game1>();
    ASSERT_NE(game, nullptr);
    for (int round = 0; round < 5; ++round) {
        untilPromptHeard();
        const int k = prompt(game->Audios);
        ASSERT_GE(k, 0) << "round " << round;
        SceneObject& fruta = endingIn(std::to_string(k));
        tap(center(fruta));
        EXPECT_FALSE(fruta.activeSelf()) << fruta.name();
    }
    seconds(1.8);
    EXPECT_EQ(completed(0), "S");
}

TEST_F(ShippedTemplates, Lesson2IsPlayedByDraggingEachAnimalThatIsSaidHome) {
    open(shipped("Game2"), 1);
    auto* game = activity().getComponent<meadow::Game2>();
    ASSERT_NE(game, nullptr);
    for (int round = 0; round < 8; ++round) {
        untilPromptHeard();
        const int k = prompt(game->Audios);
        ASSERT_GE(k, 0) << "round " << round;
        SceneObject& animal = endingIn("_" + std::to_string(k));
        const std::string& nome = animal.name();
        SceneObject& casa = endingIn(std::string(1, nome[nome.size() - 3]), true);
        // It may be falling below the screen just now; it comes round again.
        for (int i = 0; i < 1000 && !onScreen(animal); ++i) frame();
        ASSERT_TRUE(onScreen(animal)) << nome;
        drag(center(animal), center(casa));
        frame();
        EXPECT_EQ(animal.parent(), &casa) << nome << " into " << casa.name();
    }
    seconds(1.8);
    EXPECT_EQ(completed(1), "S");
}
