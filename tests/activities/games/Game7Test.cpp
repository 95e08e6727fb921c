/*
 * Builds a memory game of twelve cards in code and plays it by taps, checking what the cards show,
 * whether input is on and when the activity is completed. The fixture wires the cards and sounds,
 * opens the activity and keeps its own references to the faces and the back, against which the
 * tests compare each card's sprite. Cards start face up for ten seconds, so a test that wants to
 * turn them must let the countdown run out first. After a second card input goes off, and the
 * tests wait for it to return before they tap again.
 */
#include <cctype>
#include <stdexcept>

#include "activities/games/Game7.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "tests/activities/games/ActivityHostScene.h"

using namespace gamestest;
using meadow::Game7;
using Figura = engine::AssetRef<engine::Texture>;

namespace {

// The position in this list is the item number: it picks the sound, the face and the argument of
// the click, so the order must stay the same for all three.
constexpr const char* kItens[] = {"pencil", "book", "scissors", "backpack", "ruler", "crayon"};

Figura figura(const std::string& path) {
    Figura f(engine::Resources::load<engine::Texture>(path));
    f.path = path;
    return f;
}

// Lesson 7 as its template has it: twelve cards in a 4 × 3 grid, two of each item, showing
// their faces; each card's button calls Game7.RecebeGO with the card, then CliqueBotao with its
// item number. A countdown text above them.
class Game7Scene : public ActivityHostScene {
protected:
    void SetUp() override {
        auto root = activityRoot("Game7");
        auto& g = root->addComponent<Game7>();
        auto segundos = uiBox("Segundos", root.get(), {800, 1000, 200, 100});
        g.Segundos = segundos->addComponent<engine::Text>();
        g.Segundos->text = "10";
        for (int i = 0; i < 12; ++i) {
            // Neighbouring indices form a pair: cards 4 and 5 are both item 2, named Carta2A and
            // Carta2B. Card 5 stands in column 1 of row 1, at x 660 and y 400.
            const int item = i / 2;
            auto carta = uiBox(nomeDaCarta(i), root.get(), {400.0f + 260.0f * (i % 4), 100.0f + 300.0f * (i / 4), 220, 260});
            carta->addComponent<engine::UiImage>().sprite = figura(std::string("Imagens/Jogos/Game7/") + kItens[item]);
            auto& botao = carta->addComponent<engine::Button>();
            botao.onClick.bindings.push_back(binding<Game7>(*root, "RecebeGO", *carta));
            engine::EventBinding clique = binding<Game7>(*root, "CliqueBotao", *carta);
            // Both cards of a pair pass the same number, which is what makes them match.
            clique.argument = item;
            botao.onClick.bindings.push_back(clique);
            g.Cartas.push_back(engine::ObjectRef(carta.get()));
        }
        for (const char* nome : kItens) {
            g.SomItem.push_back(clip(std::string("Audios/Game7/") + nome));
            g.ImagemItem.push_back(figura(std::string("Imagens/Jogos/Game7/") + nome));
        }
        g.CostaCarta = figura("Imagens/Jogos/Game7/back");
        g.SomAcerto = clip("Audios/SomAcerto");
        g.SomErro = clip("Audios/SomErro");
        g.SomFinal = clip("Audios/SomFinal");
        // Copied from the component before the activity is opened, so the checks have their own
        // faces and back to compare with.
        faces = g.ImagemItem;
        costa = g.CostaCarta;
        open(root, 6);
        game = activity().getComponent<Game7>();
        ASSERT_NE(game, nullptr);
    }

    static std::string nomeDaCarta(int i) { return "Carta" + std::to_string(i / 2) + (i % 2 ? "B" : "A"); }
    // Reverses the numbering of SetUp: qual 0 is the A card and 1 the B card, so carta(3, 1) is
    // index 7, Carta3B.
    SceneObject& carta(int item, int qual) const {
        SceneObject* found = activity().findChild(nomeDaCarta(item * 2 + qual));
        if (!found) throw std::runtime_error("no card");
        return *found;
    }
    // The loaded texture itself is compared, not its path.
    static const engine::Texture* mostra(const SceneObject& c) { return c.getComponent<engine::UiImage>()->sprite.get(); }
    bool deCostas(const SceneObject& c) const { return mostra(c) == costa.get(); }
    bool deFrente(const SceneObject& c, int item) const { return mostra(c) == faces[static_cast<std::size_t>(item)].get(); }
    void toca(const SceneObject& c) { tap(center(c)); }
    SceneObject& segundos() const { return *activity().findChild("Segundos"); }
    // Past the countdown: every card face down.
    void memoriza() { seconds(10.05); }

    std::vector<Figura> faces;
    Figura costa;
    Game7* game = nullptr;
};

} // namespace

TEST_F(Game7Scene, CardsShowTheirFacesForTenSecondsAndCannotBeTurnedMeanwhile) {
    EXPECT_TRUE(inputOn());
    // Nine steps leave the last second for the turn below. The remainder s % 6 runs 3, 2, 1, 0, 5,
    // 4 and then 3, 2, 1 again, so an A card of every item is tapped.
    for (int s = 9; s >= 1; --s) {
        seconds(1);
        EXPECT_EQ(segundos().getComponent<engine::Text>()->text, std::to_string(s));
        // A tap during the countdown does nothing: no card number is logged, no button goes off.
        toca(carta(s % 6, 0));
        EXPECT_TRUE(carta(s % 6, 0).getComponent<engine::Button>()->enabled());
        EXPECT_TRUE(deFrente(carta(s % 6, 0), s % 6));
    }
    // CliqueBotao logs the number of every card it turns: none so far.
    for (const std::string& linha : engine::Log::lines()) EXPECT_FALSE(linha.size() == 1 && std::isdigit(static_cast<unsigned char>(linha[0]))) << linha;
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(deFrente(carta(i, 1), i));
    seconds(1);
    EXPECT_FALSE(segundos().activeSelf());
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(deCostas(carta(i, 0)) && deCostas(carta(i, 1))) << kItens[i];
    EXPECT_TRUE(inputOn());
}

TEST_F(Game7Scene, AWrongPairTurnsBackAfterTheErrorSoundTheSameCardCannotBeTurnedTwice) {
    memoriza();
    SceneObject& lapis = carta(0, 0);
    SceneObject& livro = carta(1, 1);
    toca(lapis);
    EXPECT_TRUE(deFrente(lapis, 0));
    // Two states of the button are told apart: a card turned in the current try is not enabled,
    // while a found card is no longer interactable.
    EXPECT_FALSE(lapis.getComponent<engine::Button>()->enabled());
    toca(lapis);  // the same card again: nothing, it is still the first of the try
    EXPECT_TRUE(inputOn());
    toca(livro);
    EXPECT_TRUE(deFrente(livro, 1));
    EXPECT_FALSE(inputOn());
    // The cards turn back 0.2 s after the error sound. Stopping 0.1 s short shows them still up,
    // and the wait that follows must then take about 0.1 s.
    const double espera = length(clip("Audios/SomErro")) + 0.2;
    seconds(espera - 0.1);
    EXPECT_TRUE(deFrente(lapis, 0) && deFrente(livro, 1)) << "both stay up while the error sound plays";
    EXPECT_NEAR(untilInput(true), 0.1, 0.05);
    EXPECT_TRUE(deCostas(lapis) && deCostas(livro));
    EXPECT_TRUE(lapis.getComponent<engine::Button>()->enabled() && lapis.getComponent<engine::Button>()->isInteractable());

    // The next try starts afresh with its first card.
    toca(livro);
    // The other book completes the pair, which it could not do if the pencil still counted as the
    // first card.
    toca(carta(1, 0));
    EXPECT_TRUE(deFrente(livro, 1) && deFrente(carta(1, 0), 1));
    EXPECT_FALSE(livro.getComponent<engine::Button>()->isInteractable());
}

TEST_F(Game7Scene, SixPairsEndTheActivityAndFoundPairsStayUp) {
    memoriza();
    for (int item = 0; item < 6; ++item) {
        SceneObject& a = carta(item, 0);
        SceneObject& b = carta(item, 1);
        // B is tapped before A, so a pair must count in this order too.
        toca(b);
        toca(a);
        EXPECT_FALSE(inputOn()) << "the word is spoken with input off";
        // Input comes back 3.5 s after the pair: the word, the success sound, a pause.
        EXPECT_NEAR(untilInput(true), 3.5, 0.05) << kItens[item];
        EXPECT_TRUE(deFrente(a, item) && deFrente(b, item));
        EXPECT_FALSE(a.getComponent<engine::Button>()->isInteractable());
        EXPECT_FALSE(b.getComponent<engine::Button>()->isInteractable());
        // A found card pressed again turns nothing.
        toca(a);
        // The next pair tests this as well: had the press counted, the next card tapped would
        // close a wrong pair.
        EXPECT_TRUE(inputOn());
        if (item < 5) {
            EXPECT_EQ(completed(6), "N");
        }
    }
    // The end comes one second after input returns from the sixth pair: not yet at 0.9 s, but done
    // at 1.1 s.
    seconds(0.9);
    EXPECT_EQ(completed(6), "N");
    seconds(0.2);
    EXPECT_EQ(completed(6), "S");
    EXPECT_EQ(completed(5), "N");
    EXPECT_TRUE(host->CanvasRecompensa->activeSelf());
}
