/*
 * Handles a press on a numbered object: reads the number from the object's name, moves the menu's
 * effect there and passes the number to MenuDidaticos::ChamaDidatico.
 */
#include "activities/host/InteracaoNumeroDidatico.h"

#include <charconv>
#include <string>

#include "activities/host/MenuDidaticos.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace meadow {

static const engine::Registration<InteracaoNumeroDidatico> registration("InteracaoNumeroDidatico", nullptr);

namespace {

// The activity number in an object's name: every "Numero" taken out, the rest read as an integer.
bool numeroDoNome(std::string nome, int& id) {
    // "Numero7" becomes "7" and gives 7. "Numero" leaves an empty text and "Numero7b" leaves a
    // rest after the digits, so both are refused.
    const std::string palavra = "Numero";
    for (auto p = nome.find(palavra); p != std::string::npos; p = nome.find(palavra, p)) nome.erase(p, palavra.size());
    const char* fim = nome.data() + nome.size();
    auto [resto, erro] = std::from_chars(nome.data(), fim, id);
    return erro == std::errc() && resto == fim;
}

} // namespace

void InteracaoNumeroDidatico::onPointerDownCollider() {
    if (bloqueiaClick) return;
    int id = 0;
    if (!numeroDoNome(object().name(), id)) {
        engine::Log::error(engine::concat("InteracaoNumeroDidatico: \"", object().name(), "\" não nomeia um número"));
        return;
    }
    auto* menu = engine::findObjectOfType<MenuDidaticos>();
    if (!menu) {
        engine::Log::error("InteracaoNumeroDidatico: a cena não tem MenuDidaticos");
        return;
    }
    // The effect is optional; without one the activity is still requested.
    if (auto* efeito = menu->Efeito.get()) {
        efeito->setParent(&object(), false);
        efeito->setLocalPosition({0, 0, 0});
        efeito->setActive(true);
    }
    // Set only once a number and a menu were found, so a press that failed above can be repeated.
    bloqueiaClick = true;
    menu->ChamaDidatico(id);
}

} // namespace meadow
