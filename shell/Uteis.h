#pragma once
// Reading the school web service's answer page.
#include <string>

namespace meadow {

class Uteis {
public:
    // The payload of an answer page: the text after the first "\"Label1\">" up to the next '<'
    // (all the rest when no '<' follows). Empty when the page has no marker.
    static std::string LimpaDados(const std::string& cmd);
    // The end of the opening tag of the page element that holds the payload.
    static inline const std::string MARCA = "\"Label1\">";
};

} // namespace meadow
