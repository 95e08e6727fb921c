#pragma once
// A scene: a named set of root objects. Its objects are active in the tree only once the scene
// is live (fully built and opened).
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    bool isLive() const { return live_; }
    const std::vector<std::shared_ptr<SceneObject>>& roots() const { return roots_; }
    // Adds an object (and its tree) as the last root of this scene.
    SceneObject& addRoot(std::shared_ptr<SceneObject> object);

private:
    friend class World;
    friend class SceneObject;

    std::string name_;
    bool live_ = false;
    std::vector<std::shared_ptr<SceneObject>> roots_;
};

} // namespace engine
