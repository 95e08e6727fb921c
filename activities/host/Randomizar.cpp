/*
 * Shuffles values in place and deals the world positions of scene objects out again among those
 * same objects. The value shuffles share one template. The object shuffles first take a snapshot
 * of the coordinates, then shuffle a list of indices and give each object the coordinate its index
 * names, so places get their order from the same shuffle as plain numbers.
 */
#include "activities/host/Randomizar.h"

#include <numeric>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace meadow {
namespace {

template <typename T>
void embaralha(std::span<T> itens) {
    const int n = static_cast<int>(itens.size());
    for (int i = 0; i < n; ++i) {
        // Places before i are settled, and the draw includes i itself, so an item may stay where
        // it is. With 4 items, i = 1 picks among places 1, 2 and 3. An empty span never enters the
        // loop.
        const int j = engine::Random::range(i, n);
        std::swap(itens[static_cast<std::size_t>(i)], itens[static_cast<std::size_t>(j)]);
    }
}

// The live objects of the list; a missing one is a fault of the scene data, told once per call.
std::vector<engine::SceneObject*> vivos(std::span<const engine::ObjectRef> objetos, const char* quem) {
    std::vector<engine::SceneObject*> out;
    out.reserve(objetos.size());
    for (const auto& ref : objetos)
        if (auto* o = ref.get()) out.push_back(o);
    if (out.size() != objetos.size())
        engine::Log::warning(engine::concat(quem, ": ", objetos.size() - out.size(), " objeto(s) vazio(s) na lista"));
    return out;
}

std::vector<int> ordemEmbaralhada(std::size_t n) {
    std::vector<int> k(n);
    std::iota(k.begin(), k.end(), 0);
    Randomizar::randomizaNumero(k);
    return k;
}

void trocaPosicoes(std::span<const engine::ObjectRef> objetos, const char* quem) {
    const auto os = vivos(objetos, quem);
    std::vector<engine::Vec3> p;
    p.reserve(os.size());
    // Every position is read before the first is written; otherwise a place already dealt out
    // could be read again and two objects would share it.
    for (auto* o : os) p.push_back(o->position());
    const auto k = ordemEmbaralhada(os.size());
    // With k = {2, 0, 1}, object 0 takes the old place of object 2, object 1 that of object 0, and
    // object 2 that of object 1.
    for (std::size_t i = 0; i < os.size(); ++i) os[i]->setPosition(p[static_cast<std::size_t>(k[i])]);
}

} // namespace

void Randomizar::randomizaNumero(std::span<int> numeros) { embaralha(numeros); }
void Randomizar::randomizaTexto(std::span<std::string> textos) { embaralha(textos); }
void Randomizar::randomizaNumeroList(std::vector<int>& numeros) { embaralha(std::span<int>(numeros)); }

void Randomizar::randomizaGO(std::span<const engine::ObjectRef> objetos) { trocaPosicoes(objetos, "randomizaGO"); }
void Randomizar::randomizaList(std::span<const engine::ObjectRef> objetos) { trocaPosicoes(objetos, "randomizaList"); }

void Randomizar::randomizaListGoSoX(std::span<const engine::ObjectRef> objetos) {
    const auto os = vivos(objetos, "randomizaListGoSoX");
    std::vector<float> x;
    x.reserve(os.size());
    for (auto* o : os) x.push_back(o->position().x);
    const auto k = ordemEmbaralhada(os.size());
    for (std::size_t i = 0; i < os.size(); ++i) {
        engine::Vec3 p = os[i]->position();
        p.x = x[static_cast<std::size_t>(k[i])];
        os[i]->setPosition(p);
    }
}

} // namespace meadow
