#pragma once
// What both AR activities share when the camera gives nothing: the scene that stands in for the
// camera one (its name + "_SemRA", in the build), the menu music stopped before it opens, and
// where the activity was, so that the twin goes on from there.
#include <optional>
#include <string>
#include <vector>

namespace meadow::CenaSemCamera {

inline constexpr const char* kSufixo = "_SemRA";

// The camera-less twin of `cena`; none, with a log line under `quem`, when `cena` is a twin
// already or the build has no twin for it.
std::optional<std::string> gemea(const std::string& cena, const char* quem);

// Stops the audio source of "Controle" (the twin starts its own sounds).
void paraMusica(const char* quem);

// Where a camera scene was when it gave way: the shuffled order and the round to play next
// (the ones before it are answered).
struct Andamento {
    std::string cena;  // the twin that takes over
    std::vector<int> ordem;
    int rodada = 0;
};

// Kept for the twin until it takes it (or another hand-over replaces it).
void guarda(Andamento andamento);
// The hand-over meant for `cena`, taken once; none when there is none for it, or when it does not
// fit a list of `rodadas` rounds (logged under `quem` and dropped).
std::optional<Andamento> retoma(const std::string& cena, std::size_t rodadas, const char* quem);

// The camera has shown a picture, or the scene has no AR camera (a twin): the first prompt may
// play. Without it a scene that is about to give way would speak behind the loading screen.
bool cameraPronta();

} // namespace meadow::CenaSemCamera
