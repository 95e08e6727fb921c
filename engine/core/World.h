#pragma once
// The running game: open scenes, the frame loop, timed sequences, deferred work.
//
// One frame, in order:
//   1. input (systems)
//   2. as many fixed steps of 0.02 s as game time asks: fixedUpdate, then systems (physics, triggers)
//   3. pending starts, then update, then lateUpdate, then systems' update (tweens)
//   4. timed sequences that are ready, in the order they began waiting
//   5. deferred work: destroys, scene loads and unloads
//   6. rendering (systems)
//   7. end-of-frame waits (a screen capture reads the rendered frame here)
//
// Every component callback runs inside a guard that logs an error and carries on, so one faulty
// component or a followed empty handle never stops the app.
//
// The frame loop is World.cpp; the other parts of the world have files of their own: Activation
// (objects and components entering and leaving the active tree), Destruction, SceneQueue (loads
// and unloads), Instancing (new objects and deep copies) and Finding. Lifecycle.h holds the
// component's state and its transitions.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Result.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneQueue.h"
#include "engine/core/SequenceScheduler.h"
#include "engine/core/Time.h"

namespace engine {

// Engine services that take part in the frame (input, physics, rendering, web pumping).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void input(World&) {}
    virtual void fixedStep(World&) {}
    virtual void update(World&) {}
    virtual void render(World&) {}
    virtual void endOfFrame(World&) {}
    // A scene has opened (in the deferred work, or by openSceneNow).
    virtual void sceneOpened(World&, Scene&) {}
    // A load at once or in the background did not open its scene; the open scenes stay as they were.
    virtual void sceneFailed(World&, const std::string& /*scene*/, const Failure&) {}
};

class World {
public:
    // Systems every new world starts with (physics, the UI dispatcher, tweens …), registered by
    // the engine's modules through WorldSystemRegistration, in registration order.
    using SystemFactory = std::function<std::shared_ptr<WorldSystem>()>;
    static void registerStandardSystem(SystemFactory factory);
    template <typename T>
    T* system() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // The most recently created world that is still alive (while a world is torn down, that
    // one): for callers that have no object, component or scene at hand to reach theirs through
    // (the short forms below). Worlds may end in any order.
    static World& current();
    static bool exists();
    // Never the same for two worlds of one run, even one made where an earlier one was.
    std::uint64_t id() const { return id_; }

    void frame(double realDeltaSeconds);
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    SequenceScheduler& sequences() { return sequences_; }
    const SequenceScheduler& sequences() const { return sequences_; }
    void addSystem(std::shared_ptr<WorldSystem> system);
    void removeSystem(const WorldSystem* system);

    // Scenes.
    void setSceneSource(std::shared_ptr<SceneSource> source) { source_ = std::move(source); }
    SceneSource* sceneSource() const { return source_.get(); }
    // Takes effect in the deferred work of this frame.
    void loadScene(const std::string& name, LoadMode mode = LoadMode::Single);
    std::shared_ptr<SceneLoad> loadSceneAsync(const std::string& name, LoadMode mode = LoadMode::Single);
    void unloadScene(const std::string& name);
    Scene* activeScene() const { return activeScene_; }
    std::string activeSceneName() const { return activeScene_ ? activeScene_->name() : std::string(); }
    Scene* sceneByName(std::string_view name) const;
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    // Whether a background load waits for its work in the frame it is built (the virtual clock:
    // every run the same) or goes on while the work is done, its progress moving (real time: no
    // frame blocks).
    void setWaitsForBackgroundWork(bool waits) { waitsForBackgroundWork_ = waits; }
    bool waitsForBackgroundWork() const { return waitsForBackgroundWork_; }
    // Scenes closed so far (replaced or unloaded): what they held may be let go once it changes.
    std::uint64_t scenesClosed() const { return scenesClosed_; }
    // Builds and opens a scene now (first scene at start-up; tests). False if it failed.
    bool openSceneNow(const std::string& name, LoadMode mode = LoadMode::Single);

    // Objects.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // Deep copy with the components' fields; references inside the copy point into the copy.
    // Without a parent the copy is a root of the active scene at the original's world placement.
    SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr, bool keepWorld = false);
    void destroy(SceneObject& object);
    void destroy(Component& component);
    // The first active object of the open scenes with this name (or "a/b" path from a root).
    SceneObject* find(std::string_view nameOrPath) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    template <typename T>
    T* findObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        forEachObject(includeInactive, [&](SceneObject& o) {
            if (!found) found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <typename T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        forEachObject(includeInactive, [&](SceneObject& o) {
            for (auto* t : o.getComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // Visits objects of the open scenes parent first; the visitor returns false to stop.
    void forEachObject(bool includeInactive, const std::function<bool(SceneObject&)>& visit) const;

    // Runs a callback of a component with the error guard.
    static void guarded(const Component& component, const char* what, const std::function<void()>& call);

    // Called by scene objects and components of this world (Activation.cpp).
    void refreshActivation(SceneObject& object);
    void componentEnabledChanged(Component& component);
    void componentAdded(Component& component);

private:
    // The frame (World.cpp).
    void runFixedSteps();
    void runUpdates();
    void runDeferred();
    void collectEnabled(std::vector<Component*>& out) const;
    // Destruction.cpp.
    bool carryOutDestroys();
    void destroyNow(SceneObject& object);
    void destroyComponentNow(Component& component);
    void closeScene(Scene& scene);
    // SceneQueue.cpp.
    bool carryOutUnloads();
    bool carryOutLoads();
    void advanceBackgroundLoad();
    void makeLive(std::unique_ptr<Scene> scene, LoadMode mode);
    Result<std::unique_ptr<Scene>> buildScene(const std::string& name);
    // Logs why and tells the systems.
    void reportFailure(const std::string& name, const Failure& why);
    // Instancing.cpp.
    SceneObject& place(std::shared_ptr<SceneObject> object, SceneObject* parent, const char* what);

    std::uint64_t id_;
    TimeState time_;
    SequenceScheduler sequences_;
    StartQueue pendingStarts_;
    Lifecycle lifecycle_{sequences_, pendingStarts_};
    std::vector<std::shared_ptr<WorldSystem>> systems_;
    std::shared_ptr<SceneSource> source_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    std::vector<std::shared_ptr<SceneObject>> destroyObjects_;
    std::vector<std::shared_ptr<Component>> destroyComponents_;
    struct PendingLoad {
        std::string name;
        LoadMode mode;
        std::shared_ptr<SceneLoad> async;
    };
    std::deque<PendingLoad> loads_;
    std::vector<std::string> unloads_;
    double fixedAccumulator_ = 0;
    std::uint64_t scenesClosed_ = 0;
    bool waitsForBackgroundWork_ = true;
};

// Makes every new world carry a T: `static engine::WorldSystemRegistration<Physics2D> registration;`
template <typename T>
struct WorldSystemRegistration {
    WorldSystemRegistration() {
        World::registerStandardSystem([] { return std::make_shared<T>(); });
    }
};

// Short forms for the system's components. Those with nothing else to go by speak to the
// current world.
class Scenes {
public:
    static void load(const std::string& name, LoadMode mode = LoadMode::Single) {
        World::current().loadScene(name, mode);
    }
    static std::shared_ptr<SceneLoad> loadAsync(const std::string& name, LoadMode mode = LoadMode::Single) {
        return World::current().loadSceneAsync(name, mode);
    }
    static void unload(const std::string& name) { World::current().unloadScene(name); }
    static std::string activeName() { return World::current().activeSceneName(); }
};

inline SceneObject* find(std::string_view nameOrPath) { return World::current().find(nameOrPath); }
// Those given an object go to its world; one of no world (a template) goes to the current one.
inline SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr, bool keepWorld = false) {
    World* world = parent ? parent->world() : nullptr;
    return (world ? *world : World::current()).instantiate(original, parent, keepWorld);
}
inline void destroy(SceneObject& object) {
    World* world = object.world();
    (world ? *world : World::current()).destroy(object);
}
inline void destroy(Component& component) {
    World* world = component.world();
    (world ? *world : World::current()).destroy(component);
}
template <typename T>
T* findObjectOfType(bool includeInactive = false) {
    return World::current().findObjectOfType<T>(includeInactive);
}

} // namespace engine
