#pragma once
// Shuffles for the activities: values in place, and the places of a set of scene objects, so
// the answers stand in a new order each time. Uses the engine's seedable random source.
#include <span>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace meadow {

class Randomizar {
public:
    // Forward Fisher–Yates: every order, the unchanged one too, can come out.
    static void randomizaNumero(std::span<int> numeros);
    static void randomizaTexto(std::span<std::string> textos);
    static void randomizaNumeroList(std::vector<int>& numeros);

    // The objects' world positions are dealt out again among themselves: each object keeps its
    // identity, name and place in the tree, and the set of occupied places stays the same.
    // Empty handles take no part.
    static void randomizaGO(std::span<const engine::ObjectRef> objetos);
    static void randomizaList(std::span<const engine::ObjectRef> objetos);
    // As randomizaList, for the world x only; each object keeps its own y and z.
    static void randomizaListGoSoX(std::span<const engine::ObjectRef> objetos);
};

} // namespace meadow
