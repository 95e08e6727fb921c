/*
 * Builds the box as a tree: a canvas root, a dimming layer, and a panel with the message and one
 * button. parte makes each child, texto adds the lettering, and cria hands the message text and
 * the button to a Msg on the root for the caller to fill. No click action is attached here;
 * Msg::ColocaAviso is one way to give the button its own.
 */
#include "shell/CaixaSimples.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace meadow::CaixaSimples {

namespace {

engine::SceneObject& parte(engine::World& world, const char* nome, engine::SceneObject& pai, engine::Vec2 posicao,
                           engine::Vec2 tamanho) {
    auto& o = world.createObject(nome, &pai);
    auto& r = o.addRect();
    r.setAnchoredPosition(posicao);
    r.setSizeDelta(tamanho);
    return o;
}

engine::Text& texto(engine::SceneObject& o, int tamanho, engine::Color cor) {
    auto& t = o.addComponent<engine::Text>();
    t.fontSize = tamanho;
    t.alignment = engine::TextAnchor::MiddleCenter;
    t.bold = true;
    t.color = cor;
    // The label lies over the button, so it must not take the touches meant for it.
    t.raycastTarget = false;
    return t;
}

} // namespace

Msg& cria(engine::World& world) {
    // The sizes of the content's box, on the same reference screen.
    auto& raiz = world.createObject("CaixaSimples");
    // Inactive until the fields of Msg are set, so the box does not go live half built.
    raiz.setActive(false);
    raiz.addRect();
    raiz.addComponent<engine::Canvas>().sortingOrder = 32767;
    auto& escala = raiz.addComponent<engine::CanvasScaler>();
    escala.uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    escala.referenceResolution = {2208, 1242};
    escala.matchWidthOrHeight = 0.5f;

    auto& bloqueio = parte(world, "Bloqueio", raiz, {0, 0}, {0, 0});
    // Anchors in opposite corners with a size delta of zero stretch the layer over the whole root,
    // whatever the screen's shape.
    bloqueio.rect()->setAnchorMin({0, 0});
    bloqueio.rect()->setAnchorMax({1, 1});
    bloqueio.addComponent<engine::UiImage>().color = {0, 0, 0, 0.6f};

    auto& caixa = parte(world, "Caixa", raiz, {0, 0}, {1300, 700});
    caixa.addComponent<engine::UiImage>().color = {1.0f, 0.97f, 0.88f, 1};
    auto& mensagem = parte(world, "TxtMensagem", caixa, {0, 80}, {1140, 400});
    // Measured between centres, the text spans y -120 to 280 and the button -295 to -145, which
    // leaves 25 units between them.
    auto& botao = parte(world, "BtnOK", caixa, {0, -220}, {480, 150});
    botao.addComponent<engine::UiImage>().color = {0.30f, 0.65f, 0.25f, 1};
    botao.addComponent<engine::Button>();
    auto& rotulo = parte(world, "TxtOK", botao, {0, 0}, {440, 100});

    auto& msg = raiz.addComponent<Msg>();
    msg.Texto = texto(mensagem, 60, {0.29f, 0.23f, 0.16f, 1});
    texto(rotulo, 64, engine::colors::white).setText("OK");
    msg.BtnOK = botao;
    raiz.setActive(true);
    return msg;
}

} // namespace meadow::CaixaSimples
