#include <set>
#include <stdexcept>

#include "activities/games/Game4.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "tests/activities/games/ActivityHostScene.h"

using namespace gamestest;
using meadow::Game4;

namespace {

struct Turno {
    const char* box;
    const char* prompt;
    int right;
};
// Two turns of four buttons: two right ones in the first, three in the second.
constexpr Turno kTurnos[] = {{"Vermelho", "Audios/Game4/red", 2}, {"Azul", "Audios/Game4/blue", 3}};
constexpr int kButtons = 4;

// Lesson 4 as its template has it: one panel per turn (hidden until its turn), each with picture
// buttons named <panel>_<index> whose press calls Game4.ChamaClickObjeto with their index.
class Game4Scene : public ActivityHostScene {
protected:
    void SetUp() override {
        auto root = activityRoot("Game4");
        auto& g = root->addComponent<Game4>();
        for (const Turno& t : kTurnos) {
            auto box = uiBox(t.box, root.get(), {0, 0, kScreen.x, kScreen.y});
            box->setActive(false);
            meadow::Rodada r;
            r.NumRespostas = t.right;
            r.Audio = clip(t.prompt);
            r.Box = engine::ObjectRef(box.get());
            for (int i = 0; i < kButtons; ++i) {
                auto b = uiBox(std::string(t.box) + "_" + std::to_string(i), box.get(), {300.0f + 400.0f * i, 500, 300, 300});
                b->addComponent<engine::UiImage>();
                engine::EventBinding press;
                press.target = engine::ObjectRef(root.get());
                press.component = &engine::typeOf<Game4>();
                press.operation = "ChamaClickObjeto";
                press.argument = i;
                b->addComponent<engine::Button>().onClick.bindings.push_back(press);
                r.Bts.push_back(engine::ObjectRef(b.get()));
            }
            g.Rodadas.push_back(r);
        }
        g.SomAcerto = clip("Audios/SomAcerto");
        g.SomErro = clip("Audios/SomErro");
        g.SomFinal = clip("Audios/SomFinal");
        open(root, 3);
        game = activity().getComponent<Game4>();
        ASSERT_NE(game, nullptr);
    }

    SceneObject& box(int t) const { return child(kTurnos[t].box); }
    SceneObject& button(int t, int i) const {
        return child(std::string(kTurnos[t].box) + "/" + kTurnos[t].box + "_" + std::to_string(i));
    }
    bool pressable(int t, int i) const { return button(t, i).getComponent<engine::Button>()->interactable; }
    bool speaking(int t) const { return meadow::UteisDidaticos::AudioDidatico.get() == clip(kTurnos[t].prompt).get(); }

    Game4* game = nullptr;
};

} // namespace

TEST_F(Game4Scene, EveryRightButtonOfEveryTurnThenTheLessonIsRecorded) {
    // The first turn shows and speaks at once, with input off until its prompt has been heard.
    EXPECT_FALSE(inputOn());
    EXPECT_TRUE(box(0).activeSelf());
    EXPECT_FALSE(box(1).activeSelf());
    EXPECT_TRUE(speaking(0));
    EXPECT_NEAR(untilInput(true), length(clip(kTurnos[0].prompt)), 0.05);
    std::set<float> places;
    for (int i = 0; i < kButtons; ++i) places.insert(button(0, i).position().x);
    EXPECT_EQ(places, (std::set<float>{300, 700, 1100, 1500})) << "the buttons trade places among themselves";

    // Right: it stops taking presses; input off for 1.5 s; it counts once.
    tap(center(button(0, 1)));
    EXPECT_FALSE(pressable(0, 1));
    EXPECT_FALSE(inputOn());
    EXPECT_NEAR(untilInput(true), 1.5, 0.05);
    EXPECT_EQ(game->contClicadas(), 1);
    tap(center(button(0, 1)));
    EXPECT_TRUE(inputOn()) << "a right button pressed again is not judged";
    seconds(2);
    EXPECT_EQ(game->contClicadas(), 1);

    // Wrong: input off for the wrong sound; it does not count, ends nothing and stays pressable.
    tap(center(button(0, 3)));
    EXPECT_FALSE(inputOn());
    EXPECT_NEAR(untilInput(true), length(clip("Audios/SomErro")), 0.05);
    EXPECT_TRUE(pressable(0, 3));
    EXPECT_EQ(game->contClicadas(), 1);
    EXPECT_EQ(game->contRodada(), 0);

    // The last right one ends the turn: its panel goes, the next one comes and speaks, and input
    // stays off through the right sound and the whole new prompt.
    tap(center(button(0, 0)));
    EXPECT_NEAR(untilInput(true), 1.5 + length(clip(kTurnos[1].prompt)), 0.06);
    EXPECT_FALSE(box(0).activeSelf());
    EXPECT_TRUE(box(1).activeSelf());
    EXPECT_TRUE(speaking(1));
    EXPECT_EQ(game->contRodada(), 1);
    EXPECT_EQ(game->contClicadas(), 0);

    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(completed(3), "N") << "right answer " << i;
        tap(center(button(1, i)));
        EXPECT_FALSE(inputOn());
        seconds(1.5);
    }
    EXPECT_EQ(completed(3), "S");
    EXPECT_EQ(completed(2), "N");
    EXPECT_TRUE(host->CanvasRecompensa->activeSelf());
    EXPECT_TRUE(inputOn()) << "the reward panel takes input";
    EXPECT_TRUE(box(1).activeSelf()) << "the last panel stays under the reward panel";
}

TEST_F(Game4Scene, PressesThatNoButtonOfTheTurnCanMakeAreRefused) {
    untilInput(true);
    // An index outside the turn's buttons (a fault of the scene data) is refused, not judged:
    // a negative one would otherwise pass for a right answer.
    for (int bad : {-1, kButtons, 99}) {
        game->ChamaClickObjeto(bad);
        EXPECT_TRUE(inputOn()) << bad;
    }
    seconds(2);
    EXPECT_EQ(game->contClicadas(), 0);
    EXPECT_EQ(game->contRodada(), 0);

    // After the last turn a press has no turn to be judged against.
    for (int t = 0; t < 2; ++t) {
        if (t > 0) untilInput(true);
        for (int i = 0; i < kTurnos[t].right; ++i) {
            game->ChamaClickObjeto(i);
            seconds(1.5);
        }
    }
    ASSERT_EQ(completed(3), "S");
    game->ChamaClickObjeto(0);
    seconds(3);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(game->contRodada(), 2);
}
