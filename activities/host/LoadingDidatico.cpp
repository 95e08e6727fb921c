/*
 * Resolves the static flags into one scene name for the Loading component on the same object, the
 * AR return taking precedence over Menu.
 */
#include "activities/host/LoadingDidatico.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "navigation/Loading.h"

namespace meadow {

static const engine::Registration<LoadingDidatico> registration("LoadingDidatico", nullptr);

bool& LoadingDidatico::Menu = DestinoJogos::Menu;
bool LoadingDidatico::CenaRA = false;
std::string LoadingDidatico::StrCenaRA;

void LoadingDidatico::start() { startSequence(chamaCena()); }

engine::Sequence LoadingDidatico::chamaCena() {
    co_await engine::waitSeconds(0.5f);
    auto* loading = object().getComponent<Loading>();
    if (!loading) {
        engine::Log::error(engine::concat("LoadingDidatico: \"", object().path(), "\" não tem Loading"));
        co_return;
    }
    // Its wait starts on enable and it reads Cena only when the wait is over.
    loading->setEnabled(true);
    loading->Cena = CenaRA ? StrCenaRA : Menu ? "MenuDidaticos" : "Didaticos";
    // Used up here, so the next pass goes by Menu again; Menu itself keeps its value until a
    // screen sets it.
    CenaRA = false;
    StrCenaRA.clear();
}

} // namespace meadow
