#include "shell/Uteis.h"

namespace meadow {

// Searching for the marker itself, rather than splitting at a stand-in character, keeps a '^'
// earlier in the page from moving the payload, and a page without the marker from failing.
std::string Uteis::LimpaDados(const std::string& cmd) {
    const std::size_t inicio = cmd.find(MARCA);
    if (inicio == std::string::npos) return {};
    const std::size_t de = inicio + MARCA.size();
    const std::size_t ate = cmd.find('<', de);
    return cmd.substr(de, ate == std::string::npos ? std::string::npos : ate - de);
}

} // namespace meadow
