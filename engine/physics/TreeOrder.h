#pragma once
// Tree order of components, the order World::forEachObject meets them: open scenes in order,
// each tree parent first with children in sibling order, and on one object its components in
// the order they were added. Physics keeps its colliders in lists that follow enabling, not the
// tree, and puts the few things it reports back into this order.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class Component;
class World;

// Where a component stands in the tree order of a world's open scenes.
struct TreePosition {
    std::vector<std::size_t> path;  // scene index, root index, then the sibling index of each level
    std::size_t component = 0;      // index among its object's components

    // Parent first: an object's path is a prefix of its descendants' paths.
    friend bool operator<(const TreePosition& a, const TreePosition& b) {
        if (a.path != b.path) return a.path < b.path;  // lexicographic: a prefix comes first
        return a.component < b.component;
    }
};

TreePosition treePosition(const World& world, const Component& component);

// Sorts components (pointers to live ones) into tree order, working out each position once.
template <typename T>
void sortInTreeOrder(const World& world, std::vector<T*>& components) {
    if (components.size() < 2) return;
    std::vector<std::pair<TreePosition, T*>> keyed;
    keyed.reserve(components.size());
    for (T* c : components) keyed.emplace_back(treePosition(world, *c), c);
    std::sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) components[i] = keyed[i].second;
}

} // namespace engine
