/*
 * Names the fields of the tween records for the engine's record builder. Scale, position and
 * rotation share describeFields, while alpha and fill list theirs one by one.
 */
#include "animation/RegistrosTween.h"

namespace meadow {

void Escala::describe(engine::RecordBuilder<Escala>& r) { describeFields(r); }
void Posicao::describe(engine::RecordBuilder<Posicao>& r) { describeFields(r); }
void Rotacao::describe(engine::RecordBuilder<Rotacao>& r) { describeFields(r); }

// A field added to this record must be listed here too, or the builder does not learn of it.
void Alphapublic::describe(engine::RecordBuilder<Alphapublic>& r) {
    r.field("ativo", &Alphapublic::ativo)
        .field("doEstadoAtual", &Alphapublic::doEstadoAtual)
        .field("inicio", &Alphapublic::inicio)
        .field("destino", &Alphapublic::destino)
        .field("tempo", &Alphapublic::tempo)
        .field("espera", &Alphapublic::espera)
        .field("imagemRaw", &Alphapublic::imagemRaw);
}

// The fields of Alphapublic without imagemRaw, as the fill steps work on a UiImage only.
void Fill::describe(engine::RecordBuilder<Fill>& r) {
    r.field("ativo", &Fill::ativo)
        .field("doEstadoAtual", &Fill::doEstadoAtual)
        .field("inicio", &Fill::inicio)
        .field("destino", &Fill::destino)
        .field("tempo", &Fill::tempo)
        .field("espera", &Fill::espera);
}

} // namespace meadow
