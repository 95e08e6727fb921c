#include <set>
#include <stdexcept>

#include "activities/games/Game8.h"
#include "activities/host/ArrastarSoltar.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/UiImage.h"
#include "tests/activities/games/ActivityHostScene.h"

using namespace gamestest;
using meadow::ArrastarSoltar;
using meadow::Game8;

namespace {

// Two small puzzles as the template lays them out: each board ("Caixa<p>") holds its targets
// "Caixa<p>Lugar<i>" and its pieces "Caixa<p>Peca<i>", the pieces dragged with ArrastarSoltar
// (keeping their drawing place) whose drop event is bound to Game8.Colisao. The second board is
// hidden at first.
constexpr int kPecas[] = {2, 3};

class Game8Scene : public ActivityHostScene {
protected:
    void SetUp() override {
        auto root = activityRoot("Game8");
        auto& g = root->addComponent<Game8>();
        for (int p = 0; p < 2; ++p) {
            const std::string caixa = "Caixa" + std::to_string(p);
            auto box = uiBox(caixa, root.get(), {0, 0, 2208, 1242});
            meadow::QuebraCabecaG8 q;
            q.Box = engine::ObjectRef(box.get());
            for (int i = 0; i < kPecas[p]; ++i) {
                auto alvo = uiBox(caixa + "Lugar" + std::to_string(i), box.get(), {1200.0f + 300.0f * i, 600, 200, 200});
                alvo->setTag("Colisor");
                alvo->addComponent<engine::BoxCollider2D>().isTrigger = true;
            }
            for (int i = 0; i < kPecas[p]; ++i) {
                auto peca = uiBox(caixa + "Peca" + std::to_string(i), box.get(), {200, 100.0f + 300.0f * i, 200, 200});
                peca->addComponent<engine::UiImage>();
                peca->addComponent<engine::BoxCollider2D>();
                peca->addComponent<engine::Rigidbody2D>().bodyType = engine::RigidbodyType2D::Kinematic;
                auto& arrasto = peca->addComponent<ArrastarSoltar>();
                arrasto.GuardarIndexChild = true;
                engine::EventBinding b;
                b.target = engine::ObjectRef(root.get());
                b.component = &engine::typeOf<Game8>();
                b.operation = "Colisao";
                arrasto.EventoSoltar.bindings.push_back(b);
                q.pecas.push_back(engine::ObjectRef(peca.get()));
            }
            if (p == 1) box->setActive(false);
            g.ListaQuebraCabecas.push_back(q);
        }
        g.Audios = {clip("Audios/Game8/car"), clip("Audios/Game8/bus")};
        g.SomEncaixe = clip("Audios/Game8/encaixe");
        g.SomAcerto = clip("Audios/SomAcerto");
        g.SomErro = clip("Audios/SomErro");
        g.SomFinal = clip("Audios/SomFinal");
        open(root, 7);
        game = activity().getComponent<Game8>();
        ASSERT_NE(game, nullptr);
        seconds(1);
    }

    SceneObject& caixa(int p) const { return child("Caixa" + std::to_string(p)); }
    SceneObject& peca(int p, int i) const {
        return *caixa(p).findChild("Caixa" + std::to_string(p) + "Peca" + std::to_string(i));
    }
    SceneObject& lugar(int p, int i) const {
        return *caixa(p).findChild("Caixa" + std::to_string(p) + "Lugar" + std::to_string(i));
    }
    // Drags a piece with the finger and lets physics see the release.
    void encaixa(int p, int i, int alvo) {
        drag(center(peca(p, i)), center(lugar(p, alvo)));
        frame();
    }

    // The completion sound, then the word of puzzle p.
    double fim(int p) const { return length(clip("Audios/SomAcerto")) + length(game->Audios[static_cast<std::size_t>(p)]); }

    Game8* game = nullptr;
};

} // namespace

TEST_F(Game8Scene, TwoPuzzlesInARowThenTheLessonIsRecorded) {
    // The first puzzle's pieces trade places among themselves; the second board waits hidden.
    std::set<float> lugares;
    for (int i = 0; i < kPecas[0]; ++i) lugares.insert(peca(0, i).position().y);
    EXPECT_EQ(lugares, (std::set<float>{100, 400}));
    EXPECT_TRUE(caixa(0).activeSelf());
    EXPECT_FALSE(caixa(1).activeSelf());
    EXPECT_TRUE(inputOn());

    for (int i = 0; i < kPecas[0]; ++i) {
        encaixa(0, i, i);
        EXPECT_EQ(peca(0, i).position(), lugar(0, i).position()) << "piece " << i << " sits on its place";
        EXPECT_TRUE(inputOn()) << "fitting a piece gives input straight back";
    }
    EXPECT_EQ(game->rodada(), 1);
    EXPECT_EQ(game->encaixadas(), 0);

    // One second, then the completion sound and the picture's word with input off; then the
    // first board goes.
    seconds(0.9);
    EXPECT_TRUE(inputOn());
    EXPECT_LT(untilInput(false), 0.11);
    EXPECT_NEAR(untilInput(true), fim(0) + 0.5, 0.05);
    EXPECT_FALSE(caixa(0).activeSelf());
    EXPECT_TRUE(caixa(1).activeSelf());
    EXPECT_EQ(completed(7), "N");

    for (int i = 0; i < kPecas[1]; ++i) encaixa(1, i, i);
    seconds(1 + fim(1) - 0.1);
    EXPECT_EQ(completed(7), "N") << "the bus is said before the lesson ends";
    seconds(0.2);
    EXPECT_EQ(completed(7), "S");
    EXPECT_EQ(completed(6), "N");
    EXPECT_TRUE(host->CanvasRecompensa->activeSelf());
    EXPECT_TRUE(inputOn()) << "the reward panel takes taps";
}

TEST_F(Game8Scene, TheSecondBoardComesHalfASecondAfterTheFirstGoes) {
    for (int i = 0; i < kPecas[0]; ++i) encaixa(0, i, i);
    std::vector<engine::Vec3> antes;
    for (int i = 0; i < kPecas[1]; ++i) antes.push_back(peca(1, i).position());
    double t = 0;
    while (caixa(0).activeSelf() && t < 10) {
        frame();
        t += kFrame;
    }
    EXPECT_NEAR(t, 1 + fim(0), 0.06);
    EXPECT_FALSE(caixa(1).activeSelf());
    // The second puzzle's pieces were shuffled at the moment the first board was hidden.
    std::set<float> lugares;
    for (int i = 0; i < kPecas[1]; ++i) lugares.insert(peca(1, i).position().y);
    EXPECT_EQ(lugares, (std::set<float>{100, 400, 700}));
    EXPECT_FALSE(inputOn());
    seconds(0.48);
    EXPECT_FALSE(caixa(1).activeSelf());
    seconds(0.04);
    EXPECT_TRUE(caixa(1).activeSelf());
    EXPECT_TRUE(inputOn());
}

TEST_F(Game8Scene, AWrongDropGoesBackSilentlyAndAFittedPieceStaysFitted) {
    SceneObject& p0 = peca(0, 0);
    const engine::Vec3 inicio = p0.position();
    encaixa(0, 0, 1);
    EXPECT_EQ(p0.position(), inicio);
    EXPECT_EQ(game->encaixadas(), 0);
    EXPECT_TRUE(inputOn());

    // The drag component keeps the piece's drawing place through Game8.IndexPeca.
    const int lugarNaArvore = p0.siblingIndex();
    encaixa(0, 0, 0);
    EXPECT_EQ(p0.position(), lugar(0, 0).position());
    EXPECT_EQ(p0.siblingIndex(), lugarNaArvore);
    EXPECT_EQ(game->encaixadas(), 1);

    // Picked up again and let go anywhere, it goes back to its place and counts no second time.
    drag(center(p0), {700, 1000});
    frame();
    EXPECT_EQ(p0.position(), lugar(0, 0).position());
    encaixa(0, 0, 1);
    EXPECT_EQ(p0.position(), lugar(0, 0).position());
    EXPECT_EQ(game->encaixadas(), 1);
    EXPECT_EQ(game->rodada(), 0);
}

TEST_F(Game8Scene, FaultsInTheSceneDataAreLoggedAndChangeNothing) {
    // A sound index the template has no clip for.
    game->TocaSomPeca(5);
    game->TocaSomPeca(-1);
    game->TocaSomPeca(1);
    // A drop report whose objects have gone.
    meadow::UteisDidaticos::ColisorAndObjeto = {};
    game->Colisao();
    EXPECT_EQ(game->encaixadas(), 0);
    EXPECT_TRUE(inputOn());

    // After both puzzles a report of a fitted piece finds no current puzzle.
    for (int p = 0; p < 2; ++p) {
        for (int i = 0; i < kPecas[p]; ++i) encaixa(p, i, i);
        seconds(2 + fim(p));
    }
    EXPECT_EQ(game->rodada(), 2);
    meadow::UteisDidaticos::Colidiu(&lugar(1, 0), &peca(1, 0));
    game->Colisao();
    EXPECT_EQ(game->rodada(), 2);
    EXPECT_EQ(completed(7), "S");
}

TEST_F(Game8Scene, TheSpeakerSaysAWordAndASecondTapCutsTheFirstOff) {
    auto* fonte = activity().getComponent<engine::AudioSource>();
    game->TocaSomPeca(0);
    EXPECT_EQ(fonte->clip.get(), game->Audios[0].get());
    EXPECT_TRUE(fonte->isPlaying());
    seconds(0.2);
    game->TocaSomPeca(1);
    EXPECT_EQ(fonte->clip.get(), game->Audios[1].get());
    EXPECT_LT(fonte->time(), 0.05) << "the second word starts from its beginning";
    seconds(length(game->Audios[1]) + 0.1);
    EXPECT_FALSE(fonte->isPlaying());
}
