#include <set>
#include <stdexcept>

#include "activities/games/Game9.h"
#include "activities/host/ArrastarSoltar.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiImage.h"
#include "tests/activities/games/ActivityHostScene.h"

using namespace gamestest;
using meadow::ArrastarSoltar;
using meadow::Game9;
using Texture = engine::AssetRef<engine::Texture>;

namespace {

constexpr const char* kFiguras[] = {"sun", "rain", "snowman"};

Texture textura(const std::string& path) {
    Texture t(engine::Resources::load<engine::Texture>(path));
    t.path = path;
    return t;
}
Texture peca(int figura, int i) {
    return textura(std::string("Imagens/Jogos/Game9/") + kFiguras[figura] + "_" + std::to_string(i));
}

// Lesson 9 as its template has it: six slots "Encaixes/Peca<i>" (tagged targets) beside six loose
// pieces "Pecas/Peca<i>" dragged with ArrastarSoltar whose drop is bound to Game9.Colisao; the
// first picture laid out (slots faint, pieces opaque); a hidden menu with three buttons.
class Game9Scene : public ActivityHostScene {
protected:
    void SetUp() override {
        auto root = activityRoot("Game9");
        auto& g = root->addComponent<Game9>();
        auto encaixes = uiBox("Encaixes", root.get(), {0, 0, 2208, 1242});
        auto pecas = uiBox("Pecas", root.get(), {0, 0, 2208, 1242});
        for (int i = 0; i < 6; ++i) {
            const std::string nome = "Peca" + std::to_string(i);
            auto slot = uiBox(nome, encaixes.get(), {1000.0f + 220.0f * (i % 3), 700.0f - 220.0f * (i / 3), 200, 200});
            slot->setTag("Colisor");
            auto& img = slot->addComponent<engine::RawImage>();
            img.texture = peca(0, i);
            img.color = {1, 1, 1, Game9::kAlphaVazio};
            slot->addComponent<engine::BoxCollider2D>().isTrigger = true;
            g.BoxColisores.push_back(engine::ObjectRef(slot.get()));

            auto solta = uiBox(nome, pecas.get(), {200.0f + 220.0f * (i % 2), 200.0f + 250.0f * (i / 2), 200, 200});
            solta->addComponent<engine::RawImage>().texture = peca(0, i);
            solta->addComponent<engine::BoxCollider2D>();
            solta->addComponent<engine::Rigidbody2D>().bodyType = engine::RigidbodyType2D::Kinematic;
            engine::EventBinding b;
            b.target = engine::ObjectRef(root.get());
            b.component = &engine::typeOf<Game9>();
            b.operation = "Colisao";
            solta->addComponent<ArrastarSoltar>().EventoSoltar.bindings.push_back(b);
            g.BoxObjetos.push_back(engine::ObjectRef(solta.get()));
        }
        auto menu = uiBox("MenuQuebraCabeca", root.get(), {0, 0, 2208, 1242});
        for (int f = 0; f < 3; ++f) {
            auto botao = uiBox("BotaoFigura" + std::to_string(f), menu.get(), {300.0f + 500.0f * f, 500, 400, 280});
            botao->addComponent<engine::UiImage>();
            g.BotoesMenu.push_back(engine::ObjectRef(botao.get()));
            meadow::InfoGame9 info;
            info.StrRodada = kFiguras[f];
            info.Audio = clip(std::string("Audios/Game9/") + kFiguras[f]);
            for (int i = 0; i < 6; ++i) info.Pecas.push_back(peca(f, i));
            info.ImgCompleta = textura(std::string("Imagens/Jogos/Game9/") + kFiguras[f] + "_done");
            info.ImgIncompleta = textura(std::string("Imagens/Jogos/Game9/") + kFiguras[f] + "_todo");
            g.Lista.push_back(info);
        }
        g.MenuQuebraCabeca = engine::ObjectRef(menu.get());
        g.SomEncaixe = clip("Audios/Game9/encaixe");
        g.SomFinal = clip("Audios/SomFinal");
        lista = g.Lista;
        open(root, 8);
        game = activity().getComponent<Game9>();
        ASSERT_NE(game, nullptr);
        seconds(1);
    }

    SceneObject& slot(int i) const { return *activity().findChild("Encaixes")->findChild("Peca" + std::to_string(i)); }
    SceneObject& solta(int i) const { return *activity().findChild("Pecas")->findChild("Peca" + std::to_string(i)); }
    static engine::RawImage& img(SceneObject& o) { return *o.getComponent<engine::RawImage>(); }
    SceneObject& menu() const { return *activity().findChild("MenuQuebraCabeca"); }
    const engine::Texture* face(int f) const {
        return menu().findChild("BotaoFigura" + std::to_string(f))->getComponent<engine::UiImage>()->sprite.get();
    }

    // What the drag component does on a drop: the pair to the host, then its drop event.
    static void solta(SceneObject& alvo, SceneObject& peca) {
        meadow::UteisDidaticos::Colidiu(&alvo, &peca);
        peca.getComponent<ArrastarSoltar>()->EventoSoltar.raise();
    }
    // Places the six pieces of the picture on screen and waits for the next one to be set up.
    void completa() {
        for (int i = 0; i < 6; ++i) solta(slot(i), solta(i));
        untilInput(false);
        untilInput(true);
    }
    // Whether the six slots and pieces show picture f, not yet placed.
    void expectFigura(int f) const {
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(img(slot(i)).texture.get(), lista[f].Pecas[i].get()) << "slot " << i;
            EXPECT_EQ(img(solta(i)).texture.get(), lista[f].Pecas[i].get()) << "piece " << i;
            EXPECT_FLOAT_EQ(img(slot(i)).color.a, Game9::kAlphaVazio);
            EXPECT_FLOAT_EQ(img(solta(i)).color.a, 1);
        }
    }

    std::vector<meadow::InfoGame9> lista;
    Game9* game = nullptr;
};

} // namespace

TEST_F(Game9Scene, ThreePicturesOfSixPiecesThenTheLessonIsRecorded) {
    EXPECT_FALSE(menu().activeSelf());
    EXPECT_TRUE(inputOn());
    // The loose pieces trade places among themselves at the start; the slots stay.
    std::set<std::pair<float, float>> lugares;
    for (int i = 0; i < 6; ++i) lugares.insert({solta(i).position().x, solta(i).position().y});
    EXPECT_EQ(lugares.size(), 6u);
    EXPECT_EQ(lugares.count({200, 200}) + lugares.count({420, 700}), 2u);

    for (int f = 0; f < 3; ++f) {
        expectFigura(f);
        for (int i = 0; i < 6; ++i) {
            // Dropped on another slot: nothing happens.
            solta(slot((i + 1) % 6), solta(i));
            EXPECT_FLOAT_EQ(img(solta(i)).color.a, 1);
            solta(slot(i), solta(i));
            EXPECT_FLOAT_EQ(img(slot(i)).color.a, 1) << "the slot shows its piece";
            EXPECT_FLOAT_EQ(img(solta(i)).color.a, 0) << "and the loose one seems to have gone into it";
            EXPECT_EQ(game->contador(), i == 5 ? 0 : i + 1);
        }
        EXPECT_EQ(game->rodada(), f + 1);
        if (f == 2) break;
        // Input off for a second, the picture's sound and half a second more.
        EXPECT_FALSE(inputOn());
        EXPECT_NEAR(untilInput(true), 1 + length(lista[f].Audio) + 0.5, 0.05);
        EXPECT_EQ(game->verificaJogos()[f], "1");
        EXPECT_EQ(game->idImagem(), f + 1);
    }
    EXPECT_EQ(completed(8), "N");
    seconds(1 + length(lista[2].Audio) + 0.05);
    EXPECT_EQ(completed(8), "S");
    EXPECT_EQ(completed(7), "N");
    EXPECT_TRUE(host->CanvasRecompensa->activeSelf());
    EXPECT_TRUE(inputOn());
}

TEST_F(Game9Scene, APlacedPieceDroppedOnItsSlotAgainDoesNotCount) {
    solta(slot(0), solta(0));
    ASSERT_EQ(game->contador(), 1);
    // The faded piece can still be dragged; six drops of one piece must not complete the picture.
    for (int n = 0; n < 6; ++n) solta(slot(0), solta(0));
    EXPECT_EQ(game->contador(), 1);
    EXPECT_EQ(game->rodada(), 0);
    EXPECT_TRUE(inputOn());
    // Dragged and released by the finger over its slot again: still one.
    drag(center(solta(0)), center(slot(0)));
    frame();
    EXPECT_EQ(game->contador(), 1);
    for (int i = 1; i < 6; ++i) {
        drag(center(solta(i)), center(slot(i)));
        frame();
    }
    EXPECT_EQ(game->rodada(), 1);
    EXPECT_EQ(game->contador(), 0);
}

TEST_F(Game9Scene, TheMenuShowsWhatIsDoneAndAPictureDoneAgainBringsTheEndNoNearer) {
    // The host's menu button reaches the activity by its registered name.
    host->MenuAtividade();
    EXPECT_TRUE(menu().activeSelf());
    for (int f = 0; f < 3; ++f) EXPECT_EQ(face(f), lista[f].ImgIncompleta.get());
    host->MenuAtividade();
    EXPECT_FALSE(menu().activeSelf());

    completa();  // the sun
    EXPECT_EQ(game->idImagem(), 1);
    game->Menu();
    EXPECT_EQ(face(0), lista[0].ImgCompleta.get());
    EXPECT_EQ(face(1), lista[1].ImgIncompleta.get());
    EXPECT_EQ(face(2), lista[2].ImgIncompleta.get());

    // Choosing a picture starts it afresh and closes the menu.
    solta(slot(0), solta(0));
    game->EscolheAtividade(2);
    EXPECT_FALSE(menu().activeSelf());
    EXPECT_EQ(game->idImagem(), 2);
    EXPECT_EQ(game->contador(), 0);
    expectFigura(2);
    completa();  // the snowman
    EXPECT_EQ(game->rodada(), 2);
    EXPECT_EQ(game->idImagem(), 1) << "the first picture not yet done comes next";

    // The sun again: its sound plays, the count stays.
    game->EscolheAtividade(0);
    expectFigura(0);
    for (int i = 0; i < 6; ++i) solta(slot(i), solta(i));
    EXPECT_FALSE(inputOn());
    EXPECT_NEAR(untilInput(true), 1 + length(lista[0].Audio) + 0.5, 0.05);
    EXPECT_EQ(game->rodada(), 2);
    EXPECT_EQ(game->idImagem(), 1);
    EXPECT_EQ(completed(8), "N");
    game->Menu();
    EXPECT_EQ(face(0), lista[0].ImgCompleta.get());
    EXPECT_EQ(face(1), lista[1].ImgIncompleta.get());
    EXPECT_EQ(face(2), lista[2].ImgCompleta.get());
    game->Menu();

    for (int i = 0; i < 6; ++i) solta(slot(i), solta(i));  // the rain
    seconds(1 + length(lista[1].Audio) + 0.05);
    EXPECT_EQ(completed(8), "S");
}

TEST_F(Game9Scene, ChoicesAndReportsOutsideTheSceneDataChangeNothing) {
    game->EscolheAtividade(3);
    game->EscolheAtividade(-1);
    EXPECT_EQ(game->idImagem(), 0);
    EXPECT_FALSE(menu().activeSelf());
    meadow::UteisDidaticos::ColisorAndObjeto = {};
    game->Colisao();
    EXPECT_EQ(game->contador(), 0);
    EXPECT_TRUE(inputOn());
}
