#pragma once
// The scene after an opening video: "videoPreMenu" when a pupil is logged in, else "menuPrincipal"
// (always "menuPrincipal" once the start-up marker is 777).
#include <string>

namespace meadow {

std::string cenaAposVideo();
// Where the end of a movie goes: "videoPreMenu", or "menuPrincipal" with the start-up marker at 777.
std::string cenaAoFimDoFilme();

} // namespace meadow
