#pragma once
// Where the loading scene "LoadingJogos" goes next: the main menu and the activities set it
// before they load that scene, and LoadingDidatico (activities/host) reads it there.
namespace meadow {

struct DestinoJogos {
    // true: on to the activity menu "MenuDidaticos"; false: to the activity host "Didaticos".
    static inline bool Menu = false;
};

} // namespace meadow
