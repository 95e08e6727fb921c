#pragma once
// A scene: a named set of root objects. Its objects are active in the tree only once the scene
// is live (fully built and opened). A scene made by a world knows it, and so do its objects;
// one made on its own (a test's, a tool's) belongs to no world until a world opens it.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;
class World;

class Scene {
public:
    explicit Scene(std::string name, World* world = nullptr) : name_(std::move(name)), world_(world) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    bool isLive() const { return live_; }
    World* world() const { return world_; }
    const std::vector<std::shared_ptr<SceneObject>>& roots() const { return roots_; }
    // Adds an object (and its tree) as the last root of this scene.
    SceneObject& addRoot(std::shared_ptr<SceneObject> object);

private:
    friend class World;
    friend class SceneObject;

    // Engine-internal steps of the world.
    void setLive(bool live) { live_ = live; }
    void setWorld(World* world) { world_ = world; }

    std::string name_;
    World* world_ = nullptr;
    bool live_ = false;
    std::vector<std::shared_ptr<SceneObject>> roots_;
};

} // namespace engine
