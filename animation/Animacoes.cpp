/*
 * Turns tween records into delayed tweens on one target object. Enabling starts a sequence for the
 * active scale, position, rotation and alpha records, while MudaJogo and Anima3D overwrite the
 * position record and start a slide themselves. The scale, position and rotation sequences put the
 * start value in place unless doEstadoAtual is set, wait espera, look the target up again and hand
 * it to the engine's tweens. All of them share go, so a change of target reaches every sequence
 * still waiting.
 */
#include "animation/Animacoes.h"

#include "animation/PassosTween.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tweens.h"

namespace meadow {

static const engine::Registration<Animacoes> registration("Animacoes", [](engine::TypeBuilder<Animacoes>& t) {
    t.field("EventoMudar", &Animacoes::EventoMudar)
        .field("go", &Animacoes::go)
        .field("escala", &Animacoes::escala)
        .field("posicao", &Animacoes::posicao)
        .field("rotacao", &Animacoes::rotacao)
        .field("varAlpha", &Animacoes::varAlpha)
        .field("preencherFill", &Animacoes::preencherFill);
    t.op("fun_escala", &Animacoes::fun_escala)
        .op("fun_posicao", &Animacoes::fun_posicao)
        .op("fun_rotacao", &Animacoes::fun_rotacao)
        .op("fun_alpha", &Animacoes::fun_alpha)
        .op("fun_fill", &Animacoes::fun_fill)
        .op("fun_posicao3D", &Animacoes::fun_posicao3D);
});

void Animacoes::onEnable() {
    // Filled in only when empty, and kept: after a MudaJogo or Anima3D the next enabling animates
    // that call's object, not the own one.
    if (!go) go = object();
    if (escala.ativo) startSequence(fun_escala());
    if (posicao.ativo) startSequence(fun_posicao());
    if (rotacao.ativo) startSequence(fun_rotacao());
    if (varAlpha.ativo) startSequence(fun_alpha(false));
}

void Animacoes::MudaJogo(engine::ObjectRef Objeto, float TempoEspera, float Tempo, float PosX, float PosY, int Tipo) {
    engine::Log::info(" >>> >>> >>> ");
    go = Objeto;
    posicao.espera = TempoEspera;
    posicao.tempo = Tempo;
    // Only x and y are written, as an anchored position has two axes; z keeps what the record held
    // before.
    posicao.destino.x = PosX;
    posicao.destino.y = PosY;
    posicao.tipo = Tipo;
    // Makes fun_posicao skip inicio and slide from the present place. The flag stays set in the
    // record, so a later enabling no longer jumps to inicio either.
    posicao.doEstadoAtual = true;
    // Example: a call for A with a wait of 2 s, then one for B a second later with the same wait.
    // The sequences wake at 2 s and 3 s, and both move B to B's destination.
    startSequence(fun_posicao());
}

void Animacoes::Anima3D(engine::ObjectRef Objeto, float TempoEspera, float Tempo, engine::Vec3 Posicao) {
    go = Objeto;
    posicao.espera = TempoEspera;
    posicao.tempo = Tempo;
    posicao.destino = Posicao;
    posicao.tipo = engine::ease::QuartIn;
    posicao.doEstadoAtual = true;
    startSequence(fun_posicao3D());
}

engine::Sequence Animacoes::fun_escala() {
    // Set before the wait, so the object already shows inicio during espera.
    if (!escala.doEstadoAtual)
        if (auto* alvo = passos::alvo(go, *this, "fun_escala")) alvo->setLocalScale(escala.inicio);
    co_await engine::waitSeconds(escala.espera);
    if (auto* alvo = passos::alvo(go, *this, "fun_escala"))
        engine::Tweens::to(*alvo, engine::TweenProperty::LocalScale, escala.destino, escala.tempo, escala.tipo);
}

engine::Sequence Animacoes::fun_posicao() {
    if (!posicao.doEstadoAtual)
        if (auto* alvo = passos::alvo(go, *this, "fun_posicao"))
            passos::poePosicaoAncorada(*alvo, {posicao.inicio.x, posicao.inicio.y});
    co_await engine::waitSeconds(posicao.espera);
    if (auto* alvo = passos::alvo(go, *this, "fun_posicao"))
        engine::Tweens::to(*alvo, engine::TweenProperty::AnchoredPosition, posicao.destino, posicao.tempo,
                           posicao.tipo);
}

engine::Sequence Animacoes::fun_rotacao() {
    if (!rotacao.doEstadoAtual)
        if (auto* alvo = passos::alvo(go, *this, "fun_rotacao")) alvo->setEulerAngles(rotacao.inicio);
    co_await engine::waitSeconds(rotacao.espera);
    if (auto* alvo = passos::alvo(go, *this, "fun_rotacao"))
        engine::Tweens::to(*alvo, engine::TweenProperty::Rotation, rotacao.destino, rotacao.tempo, rotacao.tipo);
}

engine::Sequence Animacoes::fun_alpha(bool ocultarObj) { return passos::fun_alpha(go, *this, varAlpha, ocultarObj); }

engine::Sequence Animacoes::fun_fill() { return passos::fun_fill(go, *this, preencherFill); }

// Places no start value, whatever doEstadoAtual says: the move begins where the object is when the
// wait ends.
engine::Sequence Animacoes::fun_posicao3D() {
    co_await engine::waitSeconds(posicao.espera);
    if (auto* alvo = passos::alvo(go, *this, "fun_posicao3D"))
        engine::Tweens::to(*alvo, engine::TweenProperty::LocalPosition, posicao.destino, posicao.tempo, posicao.tipo);
}

engine::Rect Animacoes::RectTransformToScreenSpace(const engine::SceneObject& transform) {
    return passos::retanguloNaTela(transform);
}

} // namespace meadow
