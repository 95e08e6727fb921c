#pragma once
// A message box made in code, without a picture or a file: what shows a message when the
// content's own box (the template "CaixaMsg") cannot be built. It has the same parts as that
// box (a text and one button under a Msg), so a caller fills it the same way.
#include "engine/core/World.h"
#include "shell/Msg.h"

namespace meadow::CaixaSimples {

// A new box over everything in the world's active scene.
Msg& cria(engine::World& world);

} // namespace meadow::CaixaSimples
