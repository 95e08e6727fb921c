#pragma once
// The app's general controller: static operations every screen shares.
#include <string>

namespace meadow {

class controleGeral {
public:
    // The logged-in pupil's user name (empty when nobody is logged in).
    static std::string getNomeJogador();
    // Marks the didactic activity of lesson number numAtv (counted from 1) as completed.
    static void completouDidatico(int numAtv);
    // Marks the AR activity of lesson index numAtv (counted from 0) as completed.
    static void completouDidaticoRA(int numAtv);
};

} // namespace meadow
