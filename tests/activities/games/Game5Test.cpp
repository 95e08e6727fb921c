#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "activities/games/Game5.h"
#include "activities/host/ArrastarSoltar.h"
#include "engine/media/Texture.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiImage.h"
#include "tests/activities/games/ActivityHostScene.h"

using namespace gamestest;
using meadow::ArrastarSoltar;
using meadow::Game5;

namespace {

// The target code of picture n in part p, as the lesson plans it.
constexpr int kAlvo[7][2] = {{0, 0}, {0, 1}, {1, 2}, {1, 2}, {2, 3}, {3, 4}, {4, 4}};
constexpr const char* kComodos[] = {"kitchen0", "bedroom1", "bathroom2", "livingroom3", "garden4"};
constexpr const char* kParte0[] = {"pan", "spoon", "bed", "teddy", "toothbrush", "tv", "flower"};
constexpr const char* kParte1[] = {"bowl", "clock", "bathtub", "soap", "piano", "snail", "butterfly"};

engine::AssetRef<engine::Texture> textura(const std::string& nome) {
    const std::string path = "Imagens/Jogos/Game5/" + nome;
    engine::AssetRef<engine::Texture> t(engine::Resources::load<engine::Texture>(path));
    t.path = path;
    return t;
}

engine::EventBinding comNumero(SceneObject& alvo, const std::string& operacao, int n) {
    engine::EventBinding b;
    b.target = engine::ObjectRef(&alvo);
    b.component = &engine::typeOf<Game5>();
    b.operation = operacao;
    b.argument = n;
    return b;
}

// Lesson 5 as its template has it: five rooms in a row at the top, named with their code last,
// and seven pictures under them. Each picture carries its first part's picture, a drag component
// whose drop is bound to Game5.Colisao(n), and a transparent tap area bound to ChamaAudio(n).
class Game5Scene : public ActivityHostScene {
protected:
    void build(std::size_t segundasFiguras = 7) {
        auto root = activityRoot("Game5");
        auto& g = root->addComponent<Game5>();
        for (int c = 0; c < 5; ++c) {
            auto comodo = uiBox(kComodos[c], root.get(), {100.0f + 400.0f * c, 800, 300, 300});
            comodo->setTag("Colisor");
            comodo->addComponent<engine::BoxCollider2D>().isTrigger = true;
        }
        for (int n = 0; n < 7; ++n) {
            auto fig = uiBox("Figura" + std::to_string(n), root.get(), {150.0f + 260.0f * n, 200, 200, 200});
            fig->addComponent<engine::RawImage>().texture = textura(kParte0[n]);
            auto& caixa = fig->addComponent<engine::BoxCollider2D>();
            caixa.fitRect = false;
            caixa.size = {80, 80};
            fig->addComponent<engine::Rigidbody2D>().bodyType = engine::RigidbodyType2D::Kinematic;
            fig->addComponent<ArrastarSoltar>().EventoSoltar.bindings.push_back(comNumero(*root, "Colisao", n));
            auto toque = uiBox("Toque", fig.get(), {0, 0, 200, 200});
            toque->addComponent<engine::UiImage>().color = {1, 1, 1, 0};
            toque->addComponent<engine::Button>().onClick.bindings.push_back(comNumero(*root, "ChamaAudio", n));
            g.Info.Figuras.push_back(engine::ObjectRef(fig.get()));
            if (static_cast<std::size_t>(n) < segundasFiguras) g.Info.Imagens2Parte.push_back(textura(kParte1[n]));
            meadow::AudiosRodadas palavras;
            palavras.Audio = {clip(std::string("Audios/Game5/") + kParte0[n]), clip(std::string("Audios/Game5/") + kParte1[n])};
            g.Audios.push_back(palavras);
        }
        g.SomEncaixe = clip("Audios/SomAcerto");
        g.SomErro = clip("Audios/SomErro");
        g.SomFinal = clip("Audios/SomFinal");
        open(root, 4);
        game = activity().getComponent<Game5>();
        ASSERT_NE(game, nullptr);
        for (int n = 0; n < 7; ++n) inicio.push_back(figura(n).position());
    }

    SceneObject& child(const std::string& nome) const {
        SceneObject* found = activity().findChild(nome);
        if (!found) throw std::runtime_error("no child " + nome);
        return *found;
    }
    SceneObject& figura(int n) const { return child("Figura" + std::to_string(n)); }
    SceneObject& comodo(int c) const { return child(kComodos[c]); }
    engine::AudioSource& fonte() const { return *activity().getComponent<engine::AudioSource>(); }
    std::string imagem(int n) const { return figura(n).getComponent<engine::RawImage>()->texture.path; }

    // What the drag component does on a drop: the pair to the host, then its drop event.
    static void solta(SceneObject& alvo, SceneObject& fig) {
        meadow::UteisDidaticos::Colidiu(&alvo, &fig);
        fig.getComponent<ArrastarSoltar>()->EventoSoltar.raise();
    }
    // Every picture onto its room of the current part, in picture order.
    void colocaTodas() {
        const int p = game->parte();
        for (int n = 0; n < 7; ++n) solta(comodo(kAlvo[n][p]), figura(n));
    }

    Game5* game = nullptr;
    std::vector<engine::Vec3> inicio;
};

} // namespace

TEST_F(Game5Scene, TheTableSortsBothPartsAndOnlyTheFourteenthRightDropEndsIt) {
    build();
    EXPECT_TRUE(inputOn()) << "nothing is said at the start: the pupil begins at once";
    const double erro = length(clip("Audios/SomErro"));
    for (int p = 0; p < 2; ++p) {
        ASSERT_EQ(game->parte(), p);
        for (int n = 0; n < 7; ++n) {
            // A wrong room first: the error sound with input off; the picture stays, nothing counts.
            const int errado = (kAlvo[n][p] + 1 + n % 3) % 5;
            solta(comodo(errado), figura(n));
            EXPECT_FALSE(inputOn());
            EXPECT_NEAR(untilInput(true), erro, 0.05);
            EXPECT_TRUE(figura(n).activeSelf()) << "part " << p << " picture " << n << " in room " << errado;
            EXPECT_EQ(game->contador(), n);
            // Its room: it goes, and input stays on so the pupil drags on at once.
            solta(comodo(kAlvo[n][p]), figura(n));
            EXPECT_FALSE(figura(n).activeSelf()) << "part " << p << " picture " << n;
            EXPECT_TRUE(inputOn());
            frame();
        }
        EXPECT_EQ(completed(4), "N");
        seconds(0.9);
        EXPECT_EQ(game->parte(), p) << "a second passes before the next part";
        seconds(0.2);
    }
    EXPECT_EQ(completed(4), "S");
    EXPECT_EQ(completed(3), "N");
    EXPECT_TRUE(host->CanvasRecompensa->activeSelf());
}

TEST_F(Game5Scene, TheSecondPartBringsTheSameObjectsBackWithNewPicturesAtShuffledPlaces) {
    build();
    // Picture 1 moves from the kitchen to the bedroom: in part 0 the bedroom is wrong for it.
    solta(comodo(1), figura(1));
    untilInput(true);
    EXPECT_TRUE(figura(1).activeSelf());
    colocaTodas();
    EXPECT_EQ(game->contador(), 7);
    seconds(1.1);
    ASSERT_EQ(game->parte(), 1);
    EXPECT_EQ(game->contador(), 0);

    std::set<std::pair<float, float>> antes, depois;
    for (int n = 0; n < 7; ++n) {
        EXPECT_TRUE(figura(n).activeSelf()) << n;
        EXPECT_EQ(imagem(n), textura(kParte1[n]).path) << n;
        antes.insert({inicio[static_cast<std::size_t>(n)].x, inicio[static_cast<std::size_t>(n)].y});
        depois.insert({figura(n).position().x, figura(n).position().y});
    }
    EXPECT_EQ(antes, depois) << "the pictures come back on the same seven places";

    // Now the kitchen is wrong for picture 1 and its own room is the bedroom.
    solta(comodo(0), figura(1));
    EXPECT_FALSE(inputOn());
    untilInput(true);
    EXPECT_TRUE(figura(1).activeSelf());
    solta(comodo(1), figura(1));
    EXPECT_FALSE(figura(1).activeSelf());
    EXPECT_EQ(game->contador(), 1);
}

TEST_F(Game5Scene, ATapSaysThePicturesWordOfThePartAndANewTapCutsItShort) {
    build();
    tap(center(figura(3)));
    EXPECT_EQ(fonte().clip.get(), game->Audios[3].Audio[0].get());
    EXPECT_TRUE(fonte().isPlaying());
    EXPECT_TRUE(inputOn()) << "a word does not block input";
    seconds(0.3);
    tap(center(figura(5)));
    EXPECT_EQ(fonte().clip.get(), game->Audios[5].Audio[0].get());
    EXPECT_LT(fonte().time(), 0.1) << "the new word starts from its beginning";
    seconds(length(game->Audios[5].Audio[0]) + 0.1);
    EXPECT_FALSE(fonte().isPlaying());

    colocaTodas();
    seconds(1.1);
    ASSERT_EQ(game->parte(), 1);
    tap(center(figura(3)));
    EXPECT_EQ(fonte().clip.get(), game->Audios[3].Audio[1].get());
}

TEST_F(Game5Scene, PicturesAreDraggedOntoTheRoomsThroughTheUi) {
    build();
    SceneObject& pan = figura(0);
    const engine::Vec3 start = pan.position();

    // Released over no room: it goes back, reporting nothing.
    drag(center(pan), {1100, 600});
    frame();
    EXPECT_EQ(pan.position(), start);
    EXPECT_TRUE(inputOn());
    EXPECT_FALSE(fonte().isPlaying()) << "a drag is no tap: the word is not said";

    // Over the bathroom: wrong, back to its start.
    drag(center(pan), center(comodo(2)));
    frame();
    EXPECT_EQ(pan.position(), start);
    EXPECT_TRUE(pan.activeSelf());
    EXPECT_FALSE(inputOn());
    untilInput(true);

    // While the error sound plays nothing can be dragged.
    solta(comodo(4), figura(5));
    SceneObject& spoon = figura(1);
    drag(center(spoon), center(comodo(0)));
    frame();
    EXPECT_TRUE(spoon.activeSelf());
    untilInput(true);

    // Into the kitchen: placed.
    drag(center(pan), center(comodo(0)));
    frame();
    EXPECT_FALSE(pan.activeSelf());
    EXPECT_EQ(game->contador(), 1);
    EXPECT_TRUE(inputOn());
}

TEST_F(Game5Scene, ASecondReportOfOneReleaseCountsNothing) {
    build();
    // Over two rooms at once both report in the same step; the first placed the picture.
    solta(comodo(1), figura(2));
    solta(comodo(2), figura(2));
    EXPECT_EQ(game->contador(), 1);
    EXPECT_TRUE(inputOn()) << "no error sound for a picture already placed";

    // Six more: the part ends once, not again for a late report of the seventh.
    for (int n : {0, 1, 3, 4, 5}) solta(comodo(kAlvo[n][0]), figura(n));
    solta(comodo(4), figura(6));
    solta(comodo(0), figura(6));
    seconds(1.1);
    EXPECT_EQ(game->parte(), 1);
    EXPECT_EQ(completed(4), "N");
    seconds(3);
    EXPECT_EQ(completed(4), "N");
    EXPECT_TRUE(figura(6).activeSelf());
}

TEST_F(Game5Scene, FaultySceneDataIsLoggedAndTheActivityStillEnds) {
    build(5);  // two second-part pictures missing
    const auto errors = [] {
        const auto all = engine::Log::lines();
        return std::count_if(all.begin(), all.end(), [](const std::string& l) { return l.find("Game5") != std::string::npos; });
    };
    const auto antes = errors();
    game->ChamaAudio(7);
    game->ChamaAudio(-1);
    meadow::UteisDidaticos::Colidiu(&comodo(0), &figura(0));
    game->Colisao(7);
    meadow::UteisDidaticos::ColisorAndObjeto = {};
    game->Colisao(0);
    EXPECT_EQ(errors(), antes + 4);
    EXPECT_EQ(game->contador(), 0);
    EXPECT_TRUE(inputOn());

    colocaTodas();
    seconds(1.1);
    ASSERT_EQ(game->parte(), 1);
    for (int n = 0; n < 7; ++n) {
        EXPECT_TRUE(figura(n).activeSelf()) << "picture " << n << " comes back, or the part could never end";
        EXPECT_EQ(imagem(n), textura(n < 5 ? kParte1[n] : kParte0[n]).path) << n;
    }
    colocaTodas();
    seconds(1.1);
    EXPECT_EQ(completed(4), "S");
}
