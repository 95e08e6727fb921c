#pragma once
// What both AR activities share when the camera gives nothing: the scene that stands in for the
// camera one (its name + "_SemRA", in the build), and the menu music stopped before it opens.
#include <optional>
#include <string>

namespace meadow::CenaSemCamera {

inline constexpr const char* kSufixo = "_SemRA";

// The camera-less twin of `cena`; none, with a log line under `quem`, when `cena` is a twin
// already or the build has no twin for it.
std::optional<std::string> gemea(const std::string& cena, const char* quem);

// Stops the audio source of "Controle" (the twin starts its own sounds).
void paraMusica(const char* quem);

} // namespace meadow::CenaSemCamera
