#include <algorithm>
#include <set>
#include <stdexcept>

#include "activities/games/Game2.h"
#include "activities/games/Game2DicRedAnima.h"
#include "activities/host/ArrastarSoltar.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/UiImage.h"
#include "tests/activities/games/ActivityHostScene.h"

using namespace gamestest;
using meadow::ArrastarSoltar;
using meadow::Game2;

namespace {

struct Animal {
    const char* nome;
    int casa;
};
// Prompt k asks for kAnimais[k]; homes 0 house, 1 water, 2 sky, 3 farm.
constexpr Animal kAnimais[] = {{"cat", 0}, {"dog", 0}, {"fish", 1}, {"duck", 1},
                               {"bird", 2}, {"bee", 2}, {"cow", 3}, {"pig", 3}};
constexpr const char* kCasas[] = {"house0", "water1", "sky2", "farm3"};
constexpr float kRespawnY = 850;
constexpr float kCimaY = 900;

std::string nomeDaFigura(int k) {
    return kAnimais[k].nome + std::to_string(kAnimais[k].casa) + "_" + std::to_string(k);
}

// Lesson 2 as its template has it: eight animals falling in eight columns on the left, named
// <animal><home code>_<prompt digit>, each dragged with ArrastarSoltar whose drop event is bound
// to Game2.TestaAcerto; four homes on the right, the bottom catcher under the columns, the
// respawn height above the screen, and one falling decoration.
class Game2Scene : public ActivityHostScene {
protected:
    void SetUp() override {
        auto root = activityRoot("Game2");
        auto& g = root->addComponent<Game2>();
        for (int c = 0; c < 4; ++c) {
            auto casa = uiBox(kCasas[c], root.get(), {750, 620.0f - 180.0f * c, 200, 150});
            casa->setTag("Colisor");
            casa->addComponent<engine::BoxCollider2D>().isTrigger = true;
        }
        auto baixo = uiBox("colisorBaixo", root.get(), {0, -200, 1000, 100});
        baixo->setTag("Colisor");
        baixo->addComponent<engine::BoxCollider2D>().isTrigger = true;
        uiBox("colisorCima", root.get(), {0, kCimaY, 1000, 10});
        auto respawn = uiBox("PosicaoRespaw", root.get(), {0, kRespawnY, 10, 10});
        g.PosicaoRespaw = engine::ObjectRef(respawn.get());
        for (int k = 0; k < 8; ++k) {
            auto pic = uiBox(nomeDaFigura(k), root.get(), {20.0f + 80.0f * k, 400.0f + 40.0f * (k % 4), 70, 70});
            pic->addComponent<engine::UiImage>();
            pic->addComponent<engine::BoxCollider2D>();
            pic->addComponent<engine::Rigidbody2D>().bodyType = engine::RigidbodyType2D::Kinematic;
            auto& arrasto = pic->addComponent<ArrastarSoltar>();
            arrasto.GameDescer = true;
            arrasto.EventoSoltar.bindings.push_back(binding<Game2>(*root, "TestaAcerto", *pic));
            g.Exercicios.push_back(engine::ObjectRef(pic.get()));
        }
        auto folha = uiBox("Folha", root.get(), {660, 100, 40, 40});
        folha->addComponent<engine::BoxCollider2D>();
        folha->addComponent<engine::Rigidbody2D>().velocity = {0, -300};
        folha->addComponent<meadow::Game2DicRedAnima>();
        for (int k = 0; k < 8; ++k) g.Audios.push_back(clip(std::string("Audios/Game2/") + kAnimais[k].nome));
        g.SomAcerto = clip("Audios/SomAcerto");
        g.SomErro = clip("Audios/SomErro");
        g.SomFinal = clip("Audios/SomFinal");
        audios = g.Audios;
        open(root, 1);
        game = activity().getComponent<Game2>();
        ASSERT_NE(game, nullptr);
    }

    SceneObject& child(const std::string& nome) const {
        SceneObject* found = activity().findChild(nome);
        if (!found) throw std::runtime_error("no child " + nome);
        return *found;
    }
    SceneObject& figura(int k) const { return child(nomeDaFigura(k)); }
    SceneObject& casa(int c) const { return child(kCasas[c]); }

    // What the drag component does on a drop: the pair to the host, then its drop event.
    static void solta(SceneObject& alvo, SceneObject& figura) {
        meadow::UteisDidaticos::Colidiu(&alvo, &figura);
        figura.getComponent<ArrastarSoltar>()->EventoSoltar.raise();
    }
    // Log lines that are exactly this text ("acerto", "erro").
    static int linhas(const std::string& texto) {
        const auto all = engine::Log::lines();
        return static_cast<int>(std::count(all.begin(), all.end(), texto));
    }

    std::vector<Clip> audios;
    Game2* game = nullptr;
};

} // namespace

TEST_F(Game2Scene, EightRightDropsEndTheActivityWrongOnesNever) {
    untilPromptHeard();
    int k = prompt(audios);
    ASSERT_GE(k, 0);
    const int casaCerta = kAnimais[k].casa;

    // The right animal in the wrong home, and another prompt's animal in its own home: both wrong.
    struct Errado {
        int figura;
        int casa;
    };
    const int outra = (k + 2) % 8;
    for (const Errado e : {Errado{k, (casaCerta + 1) % 4}, Errado{outra, kAnimais[outra].casa}}) {
        SceneObject& f = figura(e.figura);
        solta(casa(e.casa), f);
        EXPECT_FALSE(inputOn());
        EXPECT_NEAR(untilInput(true), length(clip("Audios/SomErro")), 0.05);
        EXPECT_EQ(f.parent(), &activity());
        EXPECT_EQ(prompt(audios), k);
        const float y = f.position().y;
        frame();
        EXPECT_LT(f.position().y, y) << "a wrongly dropped picture stays in play";
    }
    EXPECT_EQ(linhas("erro"), 2);

    std::set<int> asked;
    for (int round = 0; round < 8; ++round) {
        if (round > 0) untilPromptHeard();
        k = prompt(audios);
        ASSERT_GE(k, 0);
        EXPECT_TRUE(asked.insert(k).second) << "prompt " << k << " asked twice";
        SceneObject& f = figura(k);
        SceneObject& home = casa(kAnimais[k].casa);
        solta(home, f);
        EXPECT_EQ(f.parent(), &home);
        // Inside its home, not frozen where it was dropped; the two of a home side by side.
        const engine::Rect dentro = f.rect()->worldRect(), fora = home.rect()->worldRect();
        EXPECT_TRUE(fora.contains(dentro.min()) && fora.contains(dentro.max())) << nomeDaFigura(k);
        for (const auto& vizinho : home.children())
            if (vizinho.get() != &f) {
                EXPECT_FALSE(vizinho->rect()->worldRect().overlaps(dentro)) << nomeDaFigura(k);
            }
        EXPECT_FALSE(f.getComponent<ArrastarSoltar>()->enabled());
        EXPECT_EQ(f.getComponent<engine::Rigidbody2D>()->constraints, engine::RigidbodyConstraints2D::FreezeAll);
        const float y = f.position().y;
        frame();
        EXPECT_EQ(f.position().y, y) << "out of play, it stops falling";
        EXPECT_EQ(completed(1), "N");
    }
    EXPECT_EQ(linhas("acerto"), 8);
    seconds(1.8);
    EXPECT_EQ(completed(1), "S");
    EXPECT_EQ(completed(0), "N");
    EXPECT_TRUE(host->CanvasRecompensa->activeSelf());
    // Over half a minute the pictures fell out at the bottom again and again: never judged.
    EXPECT_EQ(linhas("erro"), 2);
}

TEST_F(Game2Scene, PicturesFallAndReenterAtTheTopInTheirColumn) {
    SceneObject& f = figura(0);
    const engine::Vec3 start = f.position();
    seconds(1);  // fifty physics steps, prompt or not
    EXPECT_NEAR(f.position().y, start.y - 50 * Game2::kQuedaPorPasso, 0.01);
    game->DesligaGravidade();
    const float parado = f.position().y;
    seconds(0.5);
    EXPECT_EQ(f.position().y, parado);
    game->LigaGravidade();

    // Leaving the bottom catcher is reported by the drag component and sends it back up.
    float y = f.position().y;
    bool voltou = false;
    for (int i = 0; i < 1000 && !voltou; ++i) {
        frame();
        voltou = f.position().y > y;
        y = f.position().y;
    }
    ASSERT_TRUE(voltou);
    EXPECT_EQ(f.position().y, kRespawnY);
    EXPECT_EQ(f.position().x, start.x);
    EXPECT_EQ(f.parent(), &activity());

    // The decoration goes back to the top marker's height when it enters the catcher.
    SceneObject& folha = child("Folha");
    const float x = folha.localPosition().x;
    y = folha.localPosition().y;
    voltou = false;
    for (int i = 0; i < 200 && !voltou; ++i) {
        frame();
        voltou = folha.localPosition().y > y;
        y = folha.localPosition().y;
    }
    ASSERT_TRUE(voltou);
    EXPECT_NEAR(folha.localPosition().y, child("colisorCima").localPosition().y, 300 * kFrame + 0.01);
    EXPECT_EQ(folha.localPosition().x, x);
}

TEST_F(Game2Scene, DraggingTheRightAnimalHomeThroughTheUi) {
    untilInput(false);
    const int k = prompt(audios);
    ASSERT_GE(k, 0);
    SceneObject& f = figura(k);
    SceneObject& home = casa(kAnimais[k].casa);

    // While the prompt plays nothing can be dragged.
    drag(center(f), center(home));
    EXPECT_EQ(f.parent(), &activity());
    EXPECT_LT(center(f).x, 700);
    untilInput(true);
    EXPECT_EQ(linhas("acerto") + linhas("erro"), 0);

    // Falling stops while a picture is dragged and resumes on release.
    SceneObject& outra = figura((k + 1) % 8);
    const Vec2 from = center(f);
    const Vec2 to = center(home);
    engine::InputFeed::pointerDown(from);
    frame();
    engine::InputFeed::pointerMove((from + to) * 0.5f);
    frame();
    EXPECT_FALSE(game->PodeDescer);
    const float y = outra.position().y;
    engine::InputFeed::pointerMove(to);
    frame();
    EXPECT_EQ(outra.position().y, y);
    engine::InputFeed::pointerUp(to);
    frame();
    frame();
    EXPECT_TRUE(game->PodeDescer);
    EXPECT_EQ(linhas("acerto"), 1);
    EXPECT_EQ(f.parent(), &home);
    EXPECT_FALSE(inputOn());
}
