#pragma once
// The tween records of Animacoes and NixTween: what one sequence animates, filled per object in
// the scene data. A new record tweens from the object's present state and is otherwise zero.
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace meadow {

// Scale, position and rotation share their fields: a 3-vector from `inicio` to `destino`.
struct RegistroVetor {
    bool ativo = false;
    bool doEstadoAtual = true;
    engine::Vec3 inicio{0.0f};
    engine::Vec3 destino{0.0f};
    float tempo = 0;   // seconds of the tween
    float espera = 0;  // seconds before it
    int tipo = 0;      // ease code

    template <typename R>
    static void describeFields(engine::RecordBuilder<R>& r) {
        r.field("ativo", &RegistroVetor::ativo)
            .field("doEstadoAtual", &RegistroVetor::doEstadoAtual)
            .field("inicio", &RegistroVetor::inicio)
            .field("destino", &RegistroVetor::destino)
            .field("tempo", &RegistroVetor::tempo)
            .field("espera", &RegistroVetor::espera)
            .field("tipo", &RegistroVetor::tipo);
    }
};

struct Escala : RegistroVetor {
    static void describe(engine::RecordBuilder<Escala>& r);
};

// NixTween's position record adds eRect (see NixTween.h).
struct Posicao : RegistroVetor {
    static void describe(engine::RecordBuilder<Posicao>& r);
};

// `inicio` and `destino` are Euler angles in degrees.
struct Rotacao : RegistroVetor {
    static void describe(engine::RecordBuilder<Rotacao>& r);
};

struct Alphapublic {
    bool ativo = false;
    bool doEstadoAtual = true;
    float inicio = 0;
    float destino = 0;
    float tempo = 0;
    float espera = 0;
    bool imagemRaw = false;  // true: the object's raw image; false: its image

    static void describe(engine::RecordBuilder<Alphapublic>& r);
};

struct Fill {
    bool ativo = false;
    bool doEstadoAtual = true;
    float inicio = 0;
    float destino = 0;  // stored, never read by the fill sequence
    float tempo = 0;
    float espera = 0;

    static void describe(engine::RecordBuilder<Fill>& r);
};

} // namespace meadow
