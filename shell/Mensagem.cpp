#include "shell/Mensagem.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "shell/Estaticos.h"
#include "shell/Msg.h"

namespace meadow {

namespace {

// A new box from the start-up component's template, shown; nullptr (logged) without one.
Msg* novaCaixa(const std::string& txt) {
    // The scene may hold more than one start-up component; the one with a template serves.
    engine::SceneObject* modelo = nullptr;
    for (auto* estaticos : engine::World::current().findObjectsOfType<Estaticos>())
        if ((modelo = estaticos->CaixaMsg.get())) break;
    if (!modelo) {
        engine::Log::error(engine::concat("Mensagem: nenhum Estaticos tem o modelo CaixaMsg; não mostrada: ", txt));
        return nullptr;
    }
    engine::SceneObject& caixa = engine::instantiate(*modelo);
    caixa.setActive(true);
    auto* msg = caixa.getComponentInChildren<Msg>();
    if (!msg) engine::Log::error(engine::concat("Mensagem: o modelo CaixaMsg não tem Msg; não mostrada: ", txt));
    return msg;
}

} // namespace

void Mensagem::Mostra(const std::string& txt) {
    if (auto* msg = novaCaixa(txt)) msg->ColocaTexto(txt);
}

void Mensagem::Pergunta(const std::string& txt, std::function<void()> sim) {
    if (auto* msg = novaCaixa(txt)) msg->ColocaPergunta(txt, std::move(sim));
}

} // namespace meadow
