#include "shell/RespostaLogin.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "shell/Aluno.h"
#include "shell/Uteis.h"

namespace meadow {

std::string RespostaLogin::SemControle(const std::string& registro, std::size_t& removidos) {
    std::string limpo;
    limpo.reserve(registro.size());
    for (std::size_t i = 0; i < registro.size(); ++i) {
        const auto c = static_cast<unsigned char>(registro[i]);
        const auto seguinte = i + 1 < registro.size() ? static_cast<unsigned char>(registro[i + 1]) : 0;
        if (c < 0x20 || c == 0x7F) {
            ++removidos;
        } else if (c == 0xC2 && seguinte >= 0x80 && seguinte <= 0x9F) {
            // U+0080 to U+009F in UTF-8.
            ++removidos;
            ++i;
        } else {
            limpo += registro[i];
        }
    }
    return limpo;
}

RespostaLogin RespostaLogin::Le(long status, const std::string& pagina) {
    RespostaLogin r;
    // A redirect, an interim answer or any other status is not the service's answer, whatever
    // its body holds; neither is a page without the marked element (a network's sign-in page).
    if (status != 200 || pagina.find(Uteis::MARCA) == std::string::npos) return r;
    const std::string payload = Uteis::LimpaDados(pagina);
    if (payload == "0") {
        r.tipo = Tipo::Recusado;
        r.linhaLog = "RESP: 0";
        return r;
    }
    const std::size_t campos = static_cast<std::size_t>(std::count(payload.begin(), payload.end(), '*')) + 1;
    // The numbers are checked as they came: a control character inside one makes no other number.
    if (!Aluno::RegistroValido(payload)) {
        r.tipo = Tipo::Invalido;
        r.linhaLog = engine::concat("RESP: (", payload.size(), " bytes em ", campos, " campos, não é um registro de aluno)");
        return r;
    }
    r.tipo = Tipo::Aceito;
    r.registro = SemControle(payload, r.removidos);
    r.linhaLog = engine::concat("RESP: registro de ", campos, " campos, Id ", payload.substr(0, payload.find('*')));
    return r;
}

} // namespace meadow
