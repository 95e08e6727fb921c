#pragma once
// The run-long statics of the system's navigation, back as a fresh start has them, so each
// opening of a shipped scene in a benchmark starts from the same place.
#include "activities/host/LoadingDidatico.h"
#include "activities/host/UteisDidaticos.h"
#include "shell/controleGeral.h"

namespace bench {

inline void resetNavigationStatics() {
    meadow::controleGeral::Menu = false;
    meadow::controleGeral::Idioma = 0;
    meadow::UteisDidaticos::NumJogoMenu = 0;
    meadow::UteisDidaticos::GuardaNumJogoAtual = 0;
    meadow::LoadingDidatico::Menu = false;
    meadow::LoadingDidatico::CenaRA = false;
}

} // namespace bench
