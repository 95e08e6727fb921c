#include "engine/physics/TreeOrder.h"

#include "engine/core/World.h"

namespace engine {

TreePosition treePosition(const World& world, const Component& component) {
    TreePosition position;
    const SceneObject& object = component.object();
    const auto& components = object.components();
    for (std::size_t i = 0; i < components.size(); ++i)
        if (components[i].get() == &component) position.component = i;

    // Sibling indices from the object up to its root, then its scene's place among the open ones.
    for (const SceneObject* o = &object; o; o = o->parent())
        position.path.push_back(static_cast<std::size_t>(o->siblingIndex()));
    const auto& scenes = world.scenes();
    std::size_t scene = scenes.size();  // one in no open scene goes last
    for (std::size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].get() == object.scene()) scene = i;
    position.path.push_back(scene);
    std::reverse(position.path.begin(), position.path.end());
    return position;
}

} // namespace engine
