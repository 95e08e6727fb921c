/*
 * Shows the login panel at start-up and ties Continua, which adds the connectivity check, to a
 * marker or an event. With Inicio false, start does nothing and the component only holds its
 * references.
 */
#include "shell/Estaticos.h"

#include "engine/core/Reflection.h"
#include "engine/platform/AppControl.h"
#include "shell/Configuracoes.h"
#include "shell/Funcoes.h"

namespace meadow {

static const engine::Registration<Estaticos> registration("Estaticos", [](engine::TypeBuilder<Estaticos>& t) {
    t.field("CaixaMsg", &Estaticos::CaixaMsg).field("LoginGO", &Estaticos::LoginGO).field("Inicio", &Estaticos::Inicio);
});

void Estaticos::start() {
    if (!Inicio) return;
    engine::AppControl::setKeepScreenOn(true);
    Configuracoes::CarregaConf();
    if (Configuracoes::Carregou == 777) {
        Continua();
        return;
    }
    // The event outlives the scene; the listener goes with this component (see onDestroy).
    continuacao_ = Configuracoes::ContinuaStart.connect(*this, [this] { Continua(); });
    LoginGO->setActive(true);
}

void Estaticos::onDestroy() {
    // ContinuaStart is static, so a listener left behind would call into a destroyed component. An
    // id of 0 means none was connected.
    if (continuacao_) Configuracoes::ContinuaStart.disconnect(continuacao_);
    continuacao_ = 0;
}

void Estaticos::Continua() {
    LoginGO->setActive(true);
    startSequence(Funcoes::TemNet());
}

} // namespace meadow
