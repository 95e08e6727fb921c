/*
 * Runs tween sequences on a target object from its records, started by enabling and stopped by
 * disabling. The scale, position and rotation sequences work in legs: place the start value, wait,
 * ask for the tween and, with Loop, swap start and destination for the way back. The swap is made
 * in the record itself, so the direction reached survives disabling. The alpha and fill sequences
 * come from passos and know nothing of Loop.
 */
#include "animation/NixTween.h"

#include <utility>

#include "animation/PassosTween.h"
#include "engine/core/Log.h"
#include "engine/media/AudioSource.h"
#include "engine/tween/Tweens.h"

namespace meadow {

// describeFields covers the fields of the base record; only the choice added by this derived
// record is named here.
void NixTween::Posicao::describe(engine::RecordBuilder<Posicao>& r) {
    describeFields(r);
    r.field("eRect", &Posicao::eRect);
}

static const engine::Registration<NixTween> registration("NixTween", [](engine::TypeBuilder<NixTween>& t) {
    t.field("go", &NixTween::go)
        .field("escala", &NixTween::escala)
        .field("posicao", &NixTween::posicao)
        .field("rotacao", &NixTween::rotacao)
        .field("varAlpha", &NixTween::varAlpha)
        .field("preencherFill", &NixTween::preencherFill)
        .field("SomQuandoInicia", &NixTween::SomQuandoInicia)
        .field("Loop", &NixTween::Loop);
    t.op("fun_escala", &NixTween::fun_escala)
        .op("fun_posicao", &NixTween::fun_posicao)
        .op("fun_rotacao", &NixTween::fun_rotacao)
        .op("fun_alpha", &NixTween::fun_alpha)
        .op("fun_fill", &NixTween::fun_fill);
});

void NixTween::onEnable() {
    if (!go) go = object();
    if (escala.ativo) startSequence(fun_escala());
    if (posicao.ativo) startSequence(fun_posicao());
    if (rotacao.ativo) startSequence(fun_rotacao());
    if (varAlpha.ativo) startSequence(fun_alpha(false));
}

void NixTween::onDisable() { stopAllSequences(); }

// Called by the scale sequence once per leg, after the wait, so a looping scale plays the sound
// again at each turn.
void NixTween::tocaSomQuandoInicia() {
    if (!SomQuandoInicia) return;
    auto* fonte = object().getComponent<engine::AudioSource>();
    if (!fonte) {
        engine::Log::error(engine::concat("NixTween em \"", object().path(), "\": SomQuandoInicia sem AudioSource"));
        return;
    }
    // Replaces the clip the audio source held, and the new one stays there after playing.
    fonte->clip = SomQuandoInicia;
    fonte->play();
}

engine::Sequence NixTween::fun_escala() {
    for (;;) {
        // Checked on each leg: with doEstadoAtual set, the way back also starts from where the
        // object is rather than from the swapped inicio.
        if (!escala.doEstadoAtual)
            if (auto* alvo = passos::alvo(go, *this, "fun_escala")) alvo->setLocalScale(escala.inicio);
        co_await engine::waitSeconds(escala.espera);
        tocaSomQuandoInicia();
        if (auto* alvo = passos::alvo(go, *this, "fun_escala"))
            engine::Tweens::to(*alvo, engine::TweenProperty::LocalScale, escala.destino, escala.tempo, escala.tipo);
        // Waits out the tween's duration before turning round. With espera 0.5 and tempo 1, a leg
        // takes 1.5 s.
        co_await engine::waitSeconds(escala.tempo);
        // Read at the end of a leg, so clearing Loop during play lets the present leg finish and
        // then ends the sequence.
        if (!Loop) co_return;
        // A scale from 1 to 2 becomes 2 to 1 for the next leg. Disabled after an odd number of
        // swaps, the component starts from 2 when enabled again.
        std::swap(escala.inicio, escala.destino);
    }
}

engine::Sequence NixTween::fun_posicao() {
    for (;;) {
        if (!posicao.doEstadoAtual) {
            if (auto* alvo = passos::alvo(go, *this, "fun_posicao")) {
                // The start value and the tween below must follow the same eRect choice, or the
                // object would be placed in one coordinate system and moved in another.
                if (posicao.eRect)
                    passos::poePosicaoAncorada(*alvo, {posicao.inicio.x, posicao.inicio.y});
                else
                    alvo->setLocalPosition(posicao.inicio);
            }
        }
        co_await engine::waitSeconds(posicao.espera);
        if (auto* alvo = passos::alvo(go, *this, "fun_posicao")) {
            const auto propriedade =
                posicao.eRect ? engine::TweenProperty::AnchoredPosition : engine::TweenProperty::LocalPosition;
            engine::Tweens::to(*alvo, propriedade, posicao.destino, posicao.tempo, posicao.tipo);
        }
        co_await engine::waitSeconds(posicao.tempo);
        if (!Loop) co_return;
        std::swap(posicao.inicio, posicao.destino);
    }
}

engine::Sequence NixTween::fun_rotacao() {
    // The turn back begins as soon as the tween is asked for, not when it ends: a looping
    // rotation reverses every `espera` seconds.
    for (;;) {
        if (!rotacao.doEstadoAtual)
            if (auto* alvo = passos::alvo(go, *this, "fun_rotacao")) alvo->setEulerAngles(rotacao.inicio);
        co_await engine::waitSeconds(rotacao.espera);
        if (auto* alvo = passos::alvo(go, *this, "fun_rotacao"))
            engine::Tweens::to(*alvo, engine::TweenProperty::Rotation, rotacao.destino, rotacao.tempo, rotacao.tipo);
        // No wait for tempo here, unlike the scale and position sequences, so without Loop this
        // sequence ends while its tween is still under way.
        if (!Loop) co_return;
        std::swap(rotacao.inicio, rotacao.destino);
    }
}

// Runs once per start, even with Loop set; ocultarObj true also deactivates the target when the
// fade time is over.
engine::Sequence NixTween::fun_alpha(bool ocultarObj) { return passos::fun_alpha(go, *this, varAlpha, ocultarObj); }

engine::Sequence NixTween::fun_fill() { return passos::fun_fill(go, *this, preencherFill); }

engine::Rect NixTween::RectTransformToScreenSpace(const engine::SceneObject& transform) {
    return passos::retanguloNaTela(transform);
}

} // namespace meadow
