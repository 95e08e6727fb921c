#include "shell/Msg.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace meadow {

static const engine::Registration<Msg> registration("Msg", [](engine::TypeBuilder<Msg>& t) {
    t.field("Texto", &Msg::Texto);
    t.op("ColocaTexto", &Msg::ColocaTexto).op("Sai", &Msg::Sai);
});

void Msg::ColocaTexto(const std::string& txt) {
    if (auto* texto = Texto.get())
        texto->setText(txt);
    else
        engine::Log::error(engine::concat("Msg: \"", object().path(), "\" has no Texto; not shown: ", txt));
}

void Msg::Sai() { engine::destroy(object()); }

} // namespace meadow
