/*
 * Holds the target lookup, the reads and writes of UI properties and the screen measurement behind
 * the tween components, along with their complete alpha and fill sequences. The sequences ask alvo
 * for the target again after each wait, since it may have gone meanwhile, and pass it on to the
 * helpers. A writing helper that finds no fitting UI part logs an error and changes nothing.
 */
#include "animation/PassosTween.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/input/Input.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiImage.h"
#include "shell/ObjetoDaCena.h"

namespace meadow::passos {

// Callers must test for nullptr. The log line carries the sequence name and the path of dono, so
// it points to the component whose go is empty.
engine::SceneObject* alvo(const engine::ObjectRef& go, const engine::Component& dono, std::string_view sequencia) {
    if (auto* objeto = go.get()) return objeto;
    ObjetoDaCena::avisaVazio(engine::concat(sequencia, " em \"", dono.object().path(), "\""), "go");
    return nullptr;
}

void poePosicaoAncorada(engine::SceneObject& go, engine::Vec2 posicao) {
    if (auto* rect = go.rect())
        rect->setAnchoredPosition(posicao);
    else
        engine::Log::error(engine::concat("\"", go.path(), "\" não tem retângulo de UI para posicionar"));
}

void poeAlpha(engine::SceneObject& go, float alpha) {
    if (auto* grafico = go.getComponent<engine::Graphic>())
        grafico->color.a = alpha;
    else
        engine::Log::error(engine::concat("\"", go.path(), "\" não tem imagem para receber o alfa"));
}

void desvaneceAlpha(engine::SceneObject& go, bool imagemRaw, float destino, float tempo) {
    // Looks for the exact kind imagemRaw names, whereas poeAlpha accepts any graphic. With the
    // flag set wrongly, the start alpha is still applied but no fade follows.
    engine::Graphic* grafico = imagemRaw ? static_cast<engine::Graphic*>(go.getComponent<engine::RawImage>())
                                         : static_cast<engine::Graphic*>(go.getComponent<engine::UiImage>());
    if (!grafico) {
        engine::Log::error(engine::concat("\"", go.path(), "\" não tem ", imagemRaw ? "RawImage" : "Image", " para esmaecer"));
        return;
    }
    // The graphic owns the fade, so it ends with the graphic and outlives the component that asked.
    engine::Ref<engine::Graphic> alvo(grafico);
    // Fades from the alpha the graphic has now; a record's inicio counts only if poeAlpha has set
    // it before. The callback holds a Ref, not the bare pointer, so it can tell when the graphic
    // is gone.
    engine::Tweens::value(*grafico, grafico->color.a, destino, tempo, engine::ease::Linear, [alvo](float a) {
        if (auto* g = alvo.get()) g->color.a = a;
    });
}

// Answers 0 without a log line when there is no image; in fun_fill the poePreenchimento that
// follows reports it.
float preenchimento(engine::SceneObject& go) {
    auto* imagem = go.getComponent<engine::UiImage>();
    return imagem ? imagem->fillAmount : 0.0f;
}

void poePreenchimento(engine::SceneObject& go, float quanto) {
    if (auto* imagem = go.getComponent<engine::UiImage>())
        imagem->setFillAmount(quanto);
    else
        engine::Log::error(engine::concat("\"", go.path(), "\" não tem Image para preencher"));
}

engine::Rect retanguloNaTela(const engine::SceneObject& transform) {
    const auto* rect = transform.rect();
    if (!rect) {
        engine::Log::error(engine::concat("\"", transform.path(), "\" não tem retângulo de UI para medir"));
        return {};
    }
    const engine::Vec3 escala = transform.lossyScale();
    const engine::Vec2 tamanho = rect->size() * engine::Vec2(escala.x, escala.y);
    const engine::Vec3 posicao = transform.position();
    // As the tween components have always measured it: x from the unscaled width, y from the top.
    const float x = posicao.x - 0.5f * rect->size().x;
    // Example: size 200 x 100, scale 0.5, position (400, 300) and a screen 1080 high give x 300, y
    // 780, width 100 and height 50.
    const float y = engine::Input::screenSize().y - posicao.y;
    return {x, y, tamanho.x, tamanho.y};
}

engine::Sequence fun_alpha(const engine::ObjectRef& go, const engine::Component& dono, const Alphapublic& varAlpha,
                           bool ocultarObj) {
    // The start alpha is set before the wait, so it shows during espera if the object is active.
    if (!varAlpha.doEstadoAtual)
        if (auto* objeto = alvo(go, dono, "fun_alpha")) poeAlpha(*objeto, varAlpha.inicio);
    co_await engine::waitSeconds(varAlpha.espera);
    if (auto* objeto = alvo(go, dono, "fun_alpha")) {
        // Lets the fade bring in an object that was inactive until now.
        objeto->setActive(true);
        desvaneceAlpha(*objeto, varAlpha.imagemRaw, varAlpha.destino, varAlpha.tempo);
    }
    // When hiding is asked for, the object stays active for tempo seconds more so the fade can be
    // seen, and is looked up afresh before being switched off.
    if (!ocultarObj) co_return;
    co_await engine::waitSeconds(varAlpha.tempo);
    if (auto* objeto = alvo(go, dono, "fun_alpha")) objeto->setActive(false);
}

engine::Sequence fun_fill(const engine::ObjectRef& go, const engine::Component& dono, const Fill& preencherFill) {
    if (!preencherFill.doEstadoAtual)
        if (auto* objeto = alvo(go, dono, "fun_fill")) poePreenchimento(*objeto, preencherFill.inicio);
    co_await engine::waitSeconds(preencherFill.espera);
    // A hundredth of `tempo` per step, adding `tempo` each time (so 1/tempo steps fill it from
    // empty). A zero or negative tempo would step forever without filling: nothing to do then.
    for (int i = 0; preencherFill.tempo > 0 && i < 1.0f / preencherFill.tempo; ++i) {
        // With tempo 0.25 there are four steps, each waiting 0.0025 s and adding 0.25. The count
        // rounds up: 0.3 gives four steps that add 1.2 in all.
        co_await engine::waitSeconds(preencherFill.tempo / 100.0f);
        // A target lost midway does not end the loop: each remaining step looks again and logs.
        if (auto* objeto = alvo(go, dono, "fun_fill"))
            poePreenchimento(*objeto, preenchimento(*objeto) + preencherFill.tempo);
    }
}

} // namespace meadow::passos
