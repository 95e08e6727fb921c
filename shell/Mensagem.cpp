#include "shell/Mensagem.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "shell/Estaticos.h"
#include "shell/Msg.h"

namespace meadow {

void Mensagem::Mostra(const std::string& txt) {
    // The scene may hold more than one start-up component; the one with a template serves.
    engine::SceneObject* modelo = nullptr;
    for (auto* estaticos : engine::World::current().findObjectsOfType<Estaticos>())
        if ((modelo = estaticos->CaixaMsg.get())) break;
    if (!modelo) {
        engine::Log::error(engine::concat("Mensagem: nenhum Estaticos tem o modelo CaixaMsg; não mostrada: ", txt));
        return;
    }
    engine::SceneObject& caixa = engine::instantiate(*modelo);
    caixa.setActive(true);
    if (auto* msg = caixa.getComponentInChildren<Msg>())
        msg->ColocaTexto(txt);
    else
        engine::Log::error(engine::concat("Mensagem: o modelo CaixaMsg não tem Msg; não mostrada: ", txt));
}

} // namespace meadow
