/*
 * Moves an object from its old place to the scene's roots, then refreshes activation once its
 * links are set.
 */
#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

SceneObject& Scene::addRoot(std::shared_ptr<SceneObject> object) {
    SceneObject& o = *object;
    o.detach();
    roots_.push_back(std::move(object));
    o.setSceneInTree(this);
    if (world_) world_->refreshActivation(o);
    return o;
}

} // namespace engine
