#pragma once
// Steps the sequences of Animacoes and NixTween share. Each one checks what the scene data
// should have given (a UI rectangle, an image) and logs instead of failing when it is missing.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "animation/RegistrosTween.h"

namespace meadow::passos {

// The object a sequence animates, or nullptr (and a log line) when `go` is empty or gone.
engine::SceneObject* alvo(const engine::ObjectRef& go, const engine::Component& dono, std::string_view sequencia);

void poePosicaoAncorada(engine::SceneObject& go, engine::Vec2 posicao);
// The alpha of the object's UI renderer, whichever graphic it is.
void poeAlpha(engine::SceneObject& go, float alpha);
// Fades the alpha of the object's raw image (or image) to `destino` in `tempo` seconds of game time.
void desvaneceAlpha(engine::SceneObject& go, bool imagemRaw, float destino, float tempo);
float preenchimento(engine::SceneObject& go);
void poePreenchimento(engine::SceneObject& go, float quanto);

// Screen rectangle (x, y, width, height) of a UI rectangle, as the tween components define it.
engine::Rect retanguloNaTela(const engine::SceneObject& transform);

// The alpha and fill sequences, the same for both tween components. They read `go` and the
// record at each step; both live in the component that runs the sequence, which outlives it.
engine::Sequence fun_alpha(const engine::ObjectRef& go, const engine::Component& dono, const Alphapublic& varAlpha,
                           bool ocultarObj);
engine::Sequence fun_fill(const engine::ObjectRef& go, const engine::Component& dono, const Fill& preencherFill);

} // namespace meadow::passos
