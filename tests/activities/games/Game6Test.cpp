#include <set>
#include <stdexcept>

#include "activities/games/Game6.h"
#include "activities/host/ArrastarSoltar.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/UiImage.h"
#include "tests/activities/games/ActivityHostScene.h"

using namespace gamestest;
using meadow::ArrastarSoltar;
using meadow::Game6;

namespace {

struct Coisa {
    const char* nome;
    int quantidade;
};
// Record k asks for kCoisas[k].quantidade of item k.
constexpr Coisa kCoisas[] = {{"apple", 3}, {"carrot", 2}, {"ball", 4}, {"fish", 1},
                             {"banana", 5}, {"duck", 3},  {"car", 2},  {"flower", 1}};

std::string nomeDoItem(int k) { return kCoisas[k].nome + std::to_string(k); }

// Lesson 6 as its template has it: eight items in a row at the top, each dragged with
// ArrastarSoltar whose drop event is bound to Game6.Colidiu; the basket below them is the one
// drop area, with one container per record inside it.
class Game6Scene : public ActivityHostScene {
protected:
    void SetUp() override {
        auto root = activityRoot("Game6");
        auto& g = root->addComponent<Game6>();
        auto cesta = uiBox("Cesta", root.get(), {300, 100, 600, 300});
        cesta->setTag("Colisor");
        cesta->addComponent<engine::BoxCollider2D>().isTrigger = true;
        for (int k = 0; k < 8; ++k) {
            auto item = uiBox(nomeDoItem(k), root.get(), {60.0f + 130.0f * k, 600, 110, 110});
            item->addComponent<engine::UiImage>();
            item->addComponent<engine::BoxCollider2D>();
            item->addComponent<engine::Rigidbody2D>().bodyType = engine::RigidbodyType2D::Kinematic;
            item->addComponent<ArrastarSoltar>().EventoSoltar.bindings.push_back(binding<Game6>(*root, "Colidiu", *item));
            g.Comidas.push_back(engine::ObjectRef(item.get()));
            auto content = uiBox("Content" + std::to_string(k), cesta.get(), {20, 20, 560, 200});
            g.Rodadas.push_back({engine::ObjectRef(item.get()), clip(std::string("Audios/Game6/") + kCoisas[k].nome),
                                 engine::ObjectRef(content.get()), kCoisas[k].quantidade});
            audios.push_back(g.Rodadas.back().Audio);
        }
        g.SomEncaixe = clip("Audios/Game6/encaixe");
        g.SomAcerto = clip("Audios/SomAcerto");
        g.SomErro = clip("Audios/SomErro");
        g.SomFinal = clip("Audios/SomFinal");
        open(root, 5);
        game = activity().getComponent<Game6>();
        ASSERT_NE(game, nullptr);
    }

    SceneObject& child(const std::string& nome) const {
        SceneObject* found = activity().findChild(nome);
        if (!found) throw std::runtime_error("no child " + nome);
        return *found;
    }
    SceneObject& item(int k) const { return child(nomeDoItem(k)); }
    SceneObject& cesta() const { return child("Cesta"); }
    SceneObject& content(int k) const { return *cesta().findChild("Content" + std::to_string(k)); }

    // What the drag component does on a drop: the pair to the host, then its drop event.
    static void solta(SceneObject& alvo, SceneObject& item) {
        meadow::UteisDidaticos::Colidiu(&alvo, &item);
        item.getComponent<ArrastarSoltar>()->EventoSoltar.raise();
    }

    std::vector<Clip> audios;
    Game6* game = nullptr;
};

} // namespace

TEST_F(Game6Scene, EachRoundNeedsItsNumberOfItsKindAndTheEighthEndsTheActivity) {
    std::set<int> asked;
    for (int round = 0; round < 8; ++round) {
        untilPromptHeard();
        const int k = prompt(audios);
        ASSERT_GE(k, 0) << "round " << round;
        EXPECT_TRUE(asked.insert(k).second) << "record " << k << " asked twice";
        // Only this round's container shows: the basket starts empty.
        for (int r = 0; r < 8; ++r) EXPECT_EQ(content(r).activeSelf(), r == k) << "container " << r;

        if (round == 0) {
            // Another kind is wrong: the error sound with input off, and nothing counted.
            solta(cesta(), item((k + 1) % 8));
            EXPECT_FALSE(inputOn());
            EXPECT_NEAR(untilInput(true), length(clip("Audios/SomErro")), 0.05);
            EXPECT_EQ(content(k).childCount(), 0u);
        }
        const int quantidade = kCoisas[k].quantidade;
        for (int n = 1; n <= quantidade; ++n) {
            solta(cesta(), item(k));
            ASSERT_EQ(content(k).childCount(), static_cast<std::size_t>(n));
            SceneObject& copia = *content(k).child(static_cast<std::size_t>(n - 1));
            EXPECT_EQ(copia.localScale(), engine::Vec3(0.5f, 0.5f, 0.5f));
            EXPECT_FALSE(copia.getComponent<ArrastarSoltar>()->enabled());
            EXPECT_TRUE(item(k).getComponent<ArrastarSoltar>()->enabled()) << "the item itself stays in play";
            if (n < quantidade) {
                EXPECT_TRUE(inputOn()) << "drop " << n << " of " << quantidade;
            }
        }
        // The round is complete: input stays off until the next prompt has been heard.
        EXPECT_FALSE(inputOn());
        if (round < 7) {
            seconds(1.4);
            EXPECT_EQ(prompt(audios), k) << "the next prompt comes 1.5 s after the round";
            seconds(0.2);
            EXPECT_NE(prompt(audios), k);
        }
    }
    // No ninth prompt; the host ends the activity one second plus the final sound later.
    seconds(1 + length(clip("Audios/SomFinal")) - 0.1);
    EXPECT_EQ(completed(5), "N");
    EXPECT_FALSE(inputOn());
    seconds(0.2);
    EXPECT_EQ(completed(5), "S");
    EXPECT_EQ(completed(4), "N");
    EXPECT_TRUE(host->CanvasRecompensa->activeSelf());

    // A drop that arrives after the end counts for nothing.
    solta(cesta(), item(0));
    EXPECT_EQ(content(0).childCount(), static_cast<std::size_t>(kCoisas[0].quantidade));
}

TEST_F(Game6Scene, ANameWithoutADigitIsAWrongDropAndInputComesBack) {
    untilPromptHeard();
    const int k = prompt(audios);
    SceneObject& estranho = world.createObject("semDigito", &activity());
    meadow::UteisDidaticos::Colidiu(&cesta(), &estranho);
    game->Colidiu(&estranho);
    EXPECT_FALSE(inputOn());
    EXPECT_NEAR(untilInput(true), length(clip("Audios/SomErro")), 0.05);
    EXPECT_TRUE(engine::Log::contains("não termina num dígito"));
    EXPECT_EQ(content(k).childCount(), 0u);
}

TEST_F(Game6Scene, DraggingTheAskedItemIntoTheBasketThroughTheUi) {
    untilInput(false);
    const int k = prompt(audios);
    ASSERT_GE(k, 0);
    SceneObject& certo = item(k);
    const Vec2 inicio = center(certo);

    // While the prompt plays nothing can be dragged.
    drag(inicio, center(cesta()));
    frame();
    EXPECT_EQ(content(k).childCount(), 0u);
    untilInput(true);

    // Released beside the basket: back to its place, nothing reported.
    drag(inicio, {100, 200});
    frame();
    EXPECT_EQ(center(certo), inicio);
    EXPECT_TRUE(inputOn());

    // Into the basket: a copy lands there and the item goes back to its place.
    drag(inicio, center(cesta()));
    frame();
    EXPECT_EQ(content(k).childCount(), 1u);
    EXPECT_EQ(center(certo), inicio);
    EXPECT_TRUE(inputOn()) << "more of the same are wanted";

    // Another kind, dropped through the UI as well: the error sound, the count stays.
    SceneObject& errado = item((k + 1) % 8);
    drag(center(errado), center(cesta()));
    frame();
    EXPECT_FALSE(inputOn());
    untilInput(true);
    EXPECT_EQ(content(k).childCount(), 1u);
    EXPECT_EQ(content((k + 1) % 8).childCount(), 0u);
}
