#include <algorithm>
#include <set>
#include <stdexcept>

#include "activities/games/Game1.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "tests/activities/games/ActivityHostScene.h"

using namespace gamestest;
using meadow::Game1;

namespace {

constexpr const char* kFrutas[] = {"apple", "banana", "grapes", "orange", "strawberry"};

// Lesson 1 as its template has it: five spoken fruits, five tappable pictures named
// <fruit><prompt digit>, each button bound to Game1.Colidiu with its own picture.
class Game1Scene : public ActivityHostScene {
protected:
    void SetUp() override {
        auto root = activityRoot("Game1");
        auto& g = root->addComponent<Game1>();
        for (int k = 0; k < 5; ++k) {
            g.Audios.push_back(clip(std::string("Audios/Game1/") + kFrutas[k]));
            auto pic = uiBox(kFrutas[k] + std::to_string(k), root.get(), {100.0f + 160.0f * k, 300, 120, 120});
            pic->addComponent<engine::UiImage>();
            pic->addComponent<engine::Button>().onClick.bindings.push_back(binding<Game1>(*root, "Colidiu", *pic));
            g.Objetos.push_back(engine::ObjectRef(pic.get()));
        }
        g.SomAcerto = clip("Audios/SomAcerto");
        g.SomErro = clip("Audios/SomErro");
        g.SomFinal = clip("Audios/SomFinal");
        audios = g.Audios;
        open(root, 0);
        game = activity().getComponent<Game1>();
        ASSERT_NE(game, nullptr);
    }

    // The picture of the instance that answers prompt k.
    SceneObject& picture(int k) const {
        SceneObject* found = activity().findChild(kFrutas[k] + std::to_string(k));
        if (!found) throw std::runtime_error(std::string("no picture for prompt ") + std::to_string(k));
        return *found;
    }

    std::vector<Clip> audios;
    Game1* game = nullptr;
};

} // namespace

TEST_F(Game1Scene, FivePromptsEachOnceThenTheLessonIsRecorded) {
    // The pictures trade places among themselves at the start.
    std::set<float> places;
    for (int k = 0; k < 5; ++k) places.insert(picture(k).position().x);
    EXPECT_EQ(places, (std::set<float>{100, 260, 420, 580, 740}));

    std::set<int> asked;
    for (int round = 0; round < 5; ++round) {
        untilPromptHeard();
        const int k = prompt(audios);
        ASSERT_GE(k, 0) << "round " << round;
        EXPECT_TRUE(asked.insert(k).second) << "prompt " << k << " asked twice";
        SceneObject& right = picture(k);
        tap(center(right));
        EXPECT_FALSE(right.activeSelf()) << "a right pick hides the picture";
        EXPECT_FALSE(inputOn());
        EXPECT_EQ(completed(0), "N") << "round " << round;
    }
    // The final sound starts with FimJogo, which records lesson 1 and opens the reward panel.
    seconds(1.8);
    EXPECT_EQ(completed(0), "S");
    EXPECT_EQ(completed(1), "N");
    EXPECT_TRUE(host->CanvasRecompensa->activeSelf());
    EXPECT_TRUE(inputOn()) << "the reward panel takes input";

    // Nothing more is asked, and a late choice is refused, not judged.
    const auto last = meadow::UteisDidaticos::AudioDidatico.get();
    game->Colidiu(&picture(0));
    seconds(3);
    EXPECT_EQ(meadow::UteisDidaticos::AudioDidatico.get(), last);
    EXPECT_TRUE(inputOn());
}

TEST_F(Game1Scene, InputIsOffWhileThePromptAndEachVerdictPlay) {
    // The first prompt comes half a second after the activity appears.
    EXPECT_NEAR(untilInput(false), 0.5, 0.03);
    const int k = prompt(audios);
    ASSERT_GE(k, 0);
    SceneObject& right = picture(k);
    SceneObject& wrong = picture((k + 1) % 5);

    // A tap while the prompt plays reaches nothing.
    tap(center(right));
    EXPECT_TRUE(right.activeSelf());
    EXPECT_NEAR(untilInput(true) + 2 * kFrame, length(audios[static_cast<std::size_t>(k)]), 0.05);

    // Wrong: input off for the length of the wrong sound; the picture and the prompt stay.
    tap(center(wrong));
    EXPECT_FALSE(inputOn());
    EXPECT_NEAR(untilInput(true), length(clip("Audios/SomErro")), 0.05);
    EXPECT_TRUE(wrong.activeSelf());
    seconds(2);
    EXPECT_EQ(prompt(audios), k) << "the prompt is not replayed, it stays in force";
    EXPECT_TRUE(inputOn());

    // Right: off through the right sound's 1.8 s, the half-second pause and the whole next prompt.
    tap(center(right));
    EXPECT_FALSE(right.activeSelf());
    const double off = untilInput(true);
    const int next = prompt(audios);
    ASSERT_GE(next, 0);
    EXPECT_NE(next, k);
    EXPECT_NEAR(off, 1.8 + 0.5 + length(audios[static_cast<std::size_t>(next)]), 0.08);
    EXPECT_EQ(completed(0), "N");
}
