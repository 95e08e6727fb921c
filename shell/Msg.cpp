#include "shell/Msg.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "shell/ObjetoDaCena.h"

namespace meadow {

static const engine::Registration<Msg> registration("Msg", [](engine::TypeBuilder<Msg>& t) {
    t.field("Texto", &Msg::Texto);
    t.op("ColocaTexto", &Msg::ColocaTexto).op("Sai", &Msg::Sai);
});

void Msg::ColocaTexto(const std::string& txt) {
    if (ObjetoDaCena::existe(Texto, "Msg", "Texto")) Texto->setText(txt);
}

void Msg::Sai() { engine::destroy(object()); }

} // namespace meadow
