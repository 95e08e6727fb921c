#pragma once
// What the tests of the activity menu, the reward screen and the title share: the loading scene
// "LoadingJogos", scenes that only show they opened, a clock that runs to a given game time and
// a reset of the class-level state these screens pass on.
#include <memory>
#include <string>

#include "activities/host/LoadingDidatico.h"
#include "activities/host/UteisDidaticos.h"
#include "engine/core/World.h"
#include "navigation/Loading.h"
#include "shell/controleGeral.h"
#include "tests/support/CoreFixtures.h"

namespace menutest {

// As the scene data has it: LoadingDidatico beside a Loading that waits to be enabled.
inline bool cenaLoadingJogos(engine::Scene& s, std::string&) {
    auto raiz = engine::SceneObject::create("LoadingJogos");
    raiz->addComponent<meadow::Loading>().setEnabled(false);
    raiz->addComponent<meadow::LoadingDidatico>();
    s.addRoot(raiz);
    return true;
}

inline testsupport::LambdaSceneSource::Builder cenaVazia(std::string raiz) {
    return [raiz](engine::Scene& s, std::string&) {
        s.addRoot(engine::SceneObject::create(raiz));
        return true;
    };
}

// Frames of 10 ms until game time reaches t.
inline void ate(engine::World& world, double t) {
    while (world.time().time < t - 1e-6) world.frame(0.01);
}

inline void estadoInicial() {
    meadow::UteisDidaticos::NumJogoMenu = 0;
    meadow::UteisDidaticos::GuardaNumJogoAtual = 0;
    meadow::LoadingDidatico::Menu = false;
    meadow::LoadingDidatico::CenaRA = false;
    meadow::LoadingDidatico::StrCenaRA.clear();
    meadow::controleGeral::Menu = false;
    meadow::controleGeral::Pintar = false;
}

} // namespace menutest
