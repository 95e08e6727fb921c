#pragma once
// The message box's own component: its text, and the close button that removes the box. As a
// question it shows "Sim" and "Não" instead of the close button; both remove the box, and "Sim"
// first does what was asked.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace meadow {

class Msg : public engine::Component {
public:
    engine::Ref<engine::Text> Texto;
    engine::ObjectRef BtnOK;              // the close button of a message
    engine::ObjectRef Pergunta;           // the "Sim" and "Não" buttons of a question, hidden
    engine::Ref<engine::Button> BtnSim;

    void ColocaTexto(const std::string& txt);
    // Turns the box into a question; `sim` runs on "Sim" (it must not rely on the box's scene).
    void ColocaPergunta(const std::string& txt, std::function<void()> sim);
    // Keeps the one button, labelled `rotulo`; it removes the box and then runs `acao`.
    void ColocaAviso(const std::string& txt, const std::string& rotulo, std::function<void()> acao);
    void Sai();
};

} // namespace meadow
