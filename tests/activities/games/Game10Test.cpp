#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

#include "activities/games/Game10.h"
#include "activities/host/ArrastarSoltar.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/UiImage.h"
#include "tests/activities/games/ActivityHostScene.h"

using namespace gamestest;
using meadow::ArrastarSoltar;
using meadow::Game10;

namespace {

constexpr const char* kPalavras[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"};

// Lesson 10 as its template has it: ten targets in a row at the top, named alvo<k> after the
// number k that belongs there, each holding its hidden picture "revela<k>" as first child; ten
// numbers below them, dragged with ArrastarSoltar (a small box at their middle is what meets a
// target) whose drop event is bound to Game10.Colisao with the number k.
class Game10Scene : public ActivityHostScene {
protected:
    void SetUp() override {
        auto root = activityRoot("Game10");
        auto& g = root->addComponent<Game10>();
        for (int k = 0; k < 10; ++k) {
            auto alvo = uiBox("alvo" + std::to_string(k), root.get(), {60.0f + 210.0f * k, 800, 150, 200});
            alvo->setTag("Colisor");
            alvo->addComponent<engine::BoxCollider2D>().isTrigger = true;
            auto revela = uiBox("revela" + std::to_string(k), alvo.get(), {0, 0, 150, 200});
            revela->setActive(false);
        }
        for (int k = 0; k < 10; ++k) {
            auto fig = uiBox("numero" + std::to_string(k + 1), root.get(), {150.0f + 210.0f * k, 300, 120, 120});
            fig->rect()->setPivot({0.5f, 0.5f});
            fig->addComponent<engine::UiImage>();
            auto& caixa = fig->addComponent<engine::BoxCollider2D>();
            caixa.fitRect = false;
            caixa.size = {40, 40};
            fig->addComponent<engine::Rigidbody2D>().bodyType = engine::RigidbodyType2D::Kinematic;
            engine::EventBinding b;
            b.target = engine::ObjectRef(root.get());
            b.component = &engine::typeOf<Game10>();
            b.operation = "Colisao";
            b.argument = k;
            fig->addComponent<ArrastarSoltar>().EventoSoltar.bindings.push_back(b);
            g.Info.Figuras.push_back(engine::ObjectRef(fig.get()));
        }
        for (const char* p : kPalavras) g.Info.Audio.push_back(clip(std::string("Audios/Game10/") + p));
        g.SomEncaixe = clip("Audios/SomAcerto");
        g.SomErro = clip("Audios/SomErro");
        g.SomFinal = clip("Audios/SomFinal");
        open(root, 9);
        game = activity().getComponent<Game10>();
        ASSERT_NE(game, nullptr);
    }

    SceneObject& child(const std::string& nome) const {
        SceneObject* found = activity().findChild(nome);
        if (!found) throw std::runtime_error("no child " + nome);
        return *found;
    }
    SceneObject& numero(int k) const { return child("numero" + std::to_string(k + 1)); }
    SceneObject& alvo(int k) const { return child("alvo" + std::to_string(k)); }
    bool revelado(int k) const { return alvo(k).child(0)->activeSelf(); }
    double palavra(int k) const { return length(game->Info.Audio[static_cast<std::size_t>(k)]); }
    static double erro() { return length(clip("Audios/SomErro")); }

    // What the drag component does on a drop: the pair to the host, then its drop event.
    static void solta(SceneObject& alvo, SceneObject& figura) {
        meadow::UteisDidaticos::Colidiu(&alvo, &figura);
        figura.getComponent<ArrastarSoltar>()->EventoSoltar.raise();
    }

    Game10* game = nullptr;
};

} // namespace

TEST_F(Game10Scene, TenRightDropsInAnyOrderEndTheActivity) {
    ASSERT_TRUE(inputOn());
    const int ordem[] = {6, 2, 9, 0, 4, 7, 1, 8, 3, 5};
    for (int i = 0; i < 10; ++i) {
        const int k = ordem[i];
        solta(alvo(k), numero(k));
        EXPECT_FALSE(inputOn());
        EXPECT_FALSE(numero(k).activeSelf()) << "a placed number is gone";
        EXPECT_TRUE(revelado(k)) << "its target shows its picture";
        if (i < 9) {
            // Input comes back when the number's word has been spoken.
            EXPECT_NEAR(untilInput(true), palavra(k), 0.03) << kPalavras[k];
            EXPECT_EQ(game->contador(), i + 1);
        }
    }
    for (int k = 0; k < 10; ++k) EXPECT_TRUE(revelado(k)) << k;

    // After the tenth word input stays off; the host ends the activity half a second later.
    seconds(palavra(5) + 0.4);
    EXPECT_EQ(game->contador(), 10);
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(completed(9), "N");
    EXPECT_FALSE(host->CanvasRecompensa->activeSelf());
    seconds(0.14);
    EXPECT_EQ(completed(9), "S");
    EXPECT_EQ(completed(8), "N");
    EXPECT_TRUE(host->CanvasRecompensa->activeSelf());
    EXPECT_TRUE(inputOn()) << "the reward panel takes taps";

    // Later reports judge nothing and leave the reward screen alone.
    SceneObject& colisor = alvo(0);
    SceneObject& outro = numero(3);
    outro.setActive(true);
    solta(colisor, outro);
    EXPECT_TRUE(inputOn());
    seconds(erro() + 0.1);
    EXPECT_EQ(game->contador(), 10);
    EXPECT_TRUE(inputOn());
}

TEST_F(Game10Scene, AWrongDropPlaysTheErrorSoundAndChangesNothing) {
    solta(alvo(7), numero(3));
    EXPECT_FALSE(inputOn());
    EXPECT_NEAR(untilInput(true), erro(), 0.03);
    EXPECT_TRUE(numero(3).activeSelf());
    for (int k = 0; k < 10; ++k) EXPECT_FALSE(revelado(k)) << k;
    EXPECT_EQ(game->contador(), 0);

    // The same number on its own target afterwards is right.
    solta(alvo(3), numero(3));
    EXPECT_FALSE(numero(3).activeSelf());
    EXPECT_TRUE(revelado(3));
    untilInput(true);
    EXPECT_EQ(game->contador(), 1);
}

TEST_F(Game10Scene, DraggingANumberThroughTheUi) {
    SceneObject& tres = numero(2);
    const engine::Vec3 inicio = tres.position();

    // Onto the group of another number: the error sound, and it goes back to its place.
    drag(center(tres), center(alvo(5)));
    frame();
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(tres.position(), inicio);
    EXPECT_TRUE(tres.activeSelf());
    EXPECT_FALSE(revelado(5));
    EXPECT_EQ(game->contador(), 0);

    // While the verdict plays nothing can be dragged.
    drag(center(tres), center(alvo(2)));
    frame();
    EXPECT_TRUE(tres.activeSelf());
    EXPECT_FALSE(revelado(2));
    untilInput(true);

    // Released between two targets, over neither: it just goes back, nothing is judged.
    const Vec2 entre = (center(alvo(4)) + center(alvo(5))) * 0.5f;
    drag(center(tres), entre);
    frame();
    frame();
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(tres.position(), inicio);

    // Onto its own group: it is placed.
    drag(center(tres), center(alvo(2)));
    frame();
    EXPECT_FALSE(tres.activeSelf());
    EXPECT_TRUE(revelado(2));
    EXPECT_FALSE(inputOn());
    EXPECT_NEAR(untilInput(true), palavra(2), 0.1);
    EXPECT_EQ(game->contador(), 1);
}

TEST_F(Game10Scene, EachShowingShufflesTheNumbersAndLetsInputIn) {
    std::set<std::pair<float, float>> lugares;
    for (int k = 0; k < 10; ++k) lugares.insert({numero(k).position().x, numero(k).position().y});
    const auto antes = lugares;
    std::vector<engine::Vec3> primeiro;
    for (int k = 0; k < 10; ++k) primeiro.push_back(numero(k).position());

    activity().setActive(false);
    events->setActive(false);
    activity().setActive(true);
    EXPECT_TRUE(inputOn());
    lugares.clear();
    int mudou = 0;
    for (int k = 0; k < 10; ++k) {
        lugares.insert({numero(k).position().x, numero(k).position().y});
        if (numero(k).position() != primeiro[static_cast<std::size_t>(k)]) ++mudou;
    }
    EXPECT_EQ(lugares, antes) << "the same places, shared out anew";
    EXPECT_GT(mudou, 0);
}

TEST_F(Game10Scene, ReportsThatCannotBeJudgedLoseNothing) {
    // No pair reported yet: nothing happens.
    game->Colisao(4);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(game->runningSequences(), 0u);

    // One release over two targets: the first verdict stands, the second report is not judged.
    solta(alvo(1), numero(1));
    solta(alvo(6), numero(1));
    EXPECT_NEAR(untilInput(true), palavra(1), 0.03);
    seconds(erro());
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(game->contador(), 1);

    // A number with no word in the scene data, and a target with no picture, still count and
    // give input back.
    game->Info.Audio.resize(5);
    engine::destroy(*alvo(8).child(0));
    frame();
    solta(alvo(8), numero(8));
    EXPECT_FALSE(numero(8).activeSelf());
    EXPECT_NEAR(untilInput(true), 0, 0.03);
    EXPECT_EQ(game->contador(), 2);

    // A target whose name ends in no digit is no number's.
    SceneObject& semNumero = alvo(0);
    semNumero.setName("alvo");
    solta(semNumero, numero(0));
    EXPECT_NEAR(untilInput(true), erro(), 0.03);
    EXPECT_EQ(game->contador(), 2);
}
