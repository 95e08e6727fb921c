#pragma once
// What the login makes of the web service's answer (status and page), before anything is stored:
// only a 200 answer in the service's form (a page with the marked element) can log a pupil in;
// the record loses any control characters; and the "RESP: " log line says what came without the
// child's personal data (the record's field count and the pupil's ID, never the name, e-mail,
// school or class).
#include <cstddef>
#include <string>

namespace meadow {

struct RespostaLogin {
    enum class Tipo {
        SemConexao,  // no answer of the service (another status, or a page not in its form)
        Recusado,    // payload "0"
        Invalido,    // a payload that is not a valid student record
        Aceito,
    };
    Tipo tipo = Tipo::SemConexao;
    std::string registro;       // Aceito: the record to store
    std::string linhaLog;       // the "RESP: " line; empty when no payload was read
    std::size_t removidos = 0;  // control characters taken out of the record

    static RespostaLogin Le(long status, const std::string& pagina);
    // The record without C0 and C1 control characters and DEL; `removidos` counts them.
    static std::string SemControle(const std::string& registro, std::size_t& removidos);
};

} // namespace meadow
