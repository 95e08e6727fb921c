/*
 * Fills and closes a message box. ColocaTexto sets the text; ColocaPergunta and ColocaAviso build
 * on it and attach the caller's action to a button. The text goes in first and the button parts
 * are checked after it, so a box without them can still show its message.
 */
#include "shell/Msg.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "shell/ObjetoDaCena.h"

namespace meadow {

static const engine::Registration<Msg> registration("Msg", [](engine::TypeBuilder<Msg>& t) {
    t.field("Texto", &Msg::Texto).field("BtnOK", &Msg::BtnOK).field("Pergunta", &Msg::Pergunta).field("BtnSim", &Msg::BtnSim);
    t.op("ColocaTexto", &Msg::ColocaTexto).op("Sai", &Msg::Sai);
});

void Msg::ColocaTexto(const std::string& txt) {
    if (ObjetoDaCena::existe(Texto, "Msg", "Texto")) Texto->setText(txt);
}

void Msg::ColocaPergunta(const std::string& txt, std::function<void()> sim) {
    ColocaTexto(txt);
    // Both parts are checked before BtnOK is hidden, so a box without them keeps its one button;
    // sim is then dropped.
    if (!ObjetoDaCena::existe(Pergunta, "Msg", "Pergunta") || !ObjetoDaCena::existe(BtnSim, "Msg", "BtnSim")) return;
    ObjetoDaCena::ativa(BtnOK, false, "Msg", "BtnOK");
    Pergunta->setActive(true);
    BtnSim->onClick.addListener(*this, std::move(sim));
}

void Msg::ColocaAviso(const std::string& txt, const std::string& rotulo, std::function<void()> acao) {
    ColocaTexto(txt);
    if (!ObjetoDaCena::existe(BtnOK, "Msg", "BtnOK")) return;
    if (auto* texto = BtnOK->getComponentInChildren<engine::Text>()) texto->setText(rotulo);
    auto* botao = BtnOK->getComponent<engine::Button>();
    if (!botao) {
        engine::Log::error("Msg: BtnOK não tem Button");
        return;
    }
    // Owned by this box, so it never runs once the box is gone.
    botao->onClick.addListener(*this, [this, acao = std::move(acao)] {
        Sai();
        acao();
    });
}

// Removes the object that holds this Msg, so the whole box goes only when Msg sits on its root, as
// in CaixaSimples.
void Msg::Sai() { engine::destroy(object()); }

} // namespace meadow
