#pragma once
// Animates a scene object from its tween records when enabled, and serves as the shared slide
// service: the one on "Controle" is found by name and asked to MudaJogo / Anima3D.
//
// Every sequence reads its record after each wait, not when it began, so a MudaJogo during an
// earlier call's wait redirects that call too (one position record, one `go`).
#include "animation/RegistrosTween.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace meadow {

class Animacoes : public engine::Component {
public:
    engine::Event EventoMudar;  // wired in the scene data, never raised
    engine::ObjectRef go;       // empty at enable time: the own object
    Escala escala;
    Posicao posicao;
    Rotacao rotacao;
    Alphapublic varAlpha;
    Fill preencherFill;

    // Starts the sequences of the active records (not the fill one).
    void onEnable() override;

    // Slides Objeto's UI anchored position from where it is to (PosX, PosY) after TempoEspera.
    void MudaJogo(engine::ObjectRef Objeto, float TempoEspera, float Tempo, float PosX, float PosY, int Tipo);
    // Moves Objeto's local position to Posicao (quartic in) after TempoEspera.
    void Anima3D(engine::ObjectRef Objeto, float TempoEspera, float Tempo, engine::Vec3 Posicao);

    engine::Sequence fun_escala();
    engine::Sequence fun_posicao();
    engine::Sequence fun_rotacao();
    engine::Sequence fun_alpha(bool ocultarObj);
    // Not started by the component; scene data may bind it to an event.
    engine::Sequence fun_fill();
    engine::Sequence fun_posicao3D();

    static engine::Rect RectTransformToScreenSpace(const engine::SceneObject& transform);
};

} // namespace meadow
