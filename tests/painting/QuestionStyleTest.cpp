// Every question the app asks, as it ships, in one style: the answer that destroys or leaves is the
// warning pill on the left, the one that keeps is the calm pill on the right, each in the same
// place of its box as in the message box's question.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "shell/Configuracoes.h"
#include "shell/Mensagem.h"
#include "tests/support/ShippedScenes.h"

namespace {

constexpr const char* kWarning = "Imagens/Galeria/BotaoApagar";
constexpr const char* kCalm = "Imagens/BotaoVerde";

struct Place {
    engine::Vec2 position, size;
    bool operator==(const Place&) const = default;
};

struct Questions : testsupport::ShippedScenes {
    // Where each kind of answer sits, from the first question seen.
    std::optional<Place> destroying, keeping;

    // The answer's pill, which side of its box it sits on, and the same place as the others of its kind.
    void expectAnswer(const engine::SceneObject* answer, const char* sprite, bool left, std::optional<Place>& place,
                      const std::string& question) {
        ASSERT_TRUE(answer) << question;
        const auto* image = answer->getComponent<engine::UiImage>();
        ASSERT_TRUE(image) << question;
        EXPECT_EQ(image->sprite.path, sprite) << question << ": " << answer->name();
        ASSERT_TRUE(answer->rect());
        EXPECT_EQ(answer->rect()->anchoredPosition().x < 0, left) << question << ": " << answer->name();
        const Place here{answer->rect()->anchoredPosition(), answer->rect()->sizeDelta()};
        if (!place) place = here;
        EXPECT_EQ(here, *place) << question << ": " << answer->name();
    }
    void expectQuestion(const engine::SceneObject* box, const char* destroys, const char* keeps, const std::string& question) {
        ASSERT_TRUE(box) << question;
        expectAnswer(box->findChild(destroys), kWarning, true, destroying, question);
        expectAnswer(box->findChild(keeps), kCalm, false, keeping, question);
    }
    engine::SceneObject* inactive(const char* path) {
        engine::SceneObject* found = nullptr;
        world.forEachObject(true, [&](engine::SceneObject& o) {
            if (o.name() == path) found = &o;
            return !found;
        });
        return found;
    }
};

TEST_F(Questions, PaintingGalleryAndMessageBoxAskInOneStyle) {
    fresh.store().setString("usuario", "ana");
    meadow::Configuracoes::CaminhoGaleria() = fresh.folder().string();
    ASSERT_TRUE(world.openSceneNow("Pintar"));
    frames(1);
    for (const char* q : {"PerguntaLixeira", "PerguntaFigura", "PerguntaVoltar"}) expectQuestion(inactive(q), "BtnSim", "BtnNao", q);

    ASSERT_TRUE(world.openSceneNow("menuPrincipal"));
    frames(2);
    expectQuestion(inactive("CaixaPergunta"), "BtnSimApagar", "BtnNaoApagar", "gallery delete");
    // Log out and quit ask through the message box.
    meadow::Mensagem::Pergunta(meadow::Mensagem::PERGUNTA_FECHAR, [] {});
    frames(1);
    engine::SceneObject* box = world.find("CaixaMsg(Clone)");
    if (!box) box = world.find("CaixaMsg");
    ASSERT_TRUE(box);
    expectQuestion(box->findChild("Caixa/Pergunta"), "BtnSim", "BtnNao", "message box");
}

} // namespace
