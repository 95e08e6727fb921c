#pragma once
// Progress records: entries "S" or "N" joined by '|', stored per user.
#include <string>
#include <vector>

namespace meadow {

class RegistroProgresso {
public:
    static constexpr const char* DIDATICOS = "atvCompletas";
    static constexpr const char* DIDATICOS_RA = "atvCompletasRA";
    static constexpr const char* PIXEL = "atvPixelCompletas";

    // The key of a per-user value: base immediately followed by the user name.
    static std::string chave(const std::string& base, const std::string& usuario);
    static std::vector<std::string> entradas(const std::string& registro);
    static std::string junta(const std::vector<std::string>& entradas);
    // Marks entry `indice` of the current user's record with "S"; an index outside the record
    // leaves it unchanged. Writes `rotulo` followed by the stored text to the log.
    static void marca(const std::string& base, int indice, const std::string& rotulo);
    // Writes the initial record for each of the three that the user does not have yet.
    static void inicializa(const std::string& usuario);
};

} // namespace meadow
