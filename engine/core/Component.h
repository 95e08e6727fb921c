#pragma once
// The base of every behaviour attached to a scene object.
//
// Lifecycle, in this order:
//   awake      once, the first time the object is active in the tree (also if the component is disabled)
//   onEnable   each time the component becomes enabled while its object is active in the tree
//   start      once, at the beginning of the update phase before the component's first update
//   fixedUpdate, update, lateUpdate   every fixed step / frame while enabled and active
//   onDisable  each time it stops being enabled and active (also just before destruction)
//   onDestroy  once, when a destroy is carried out at the end of the frame, if awake had run
// When a whole tree becomes active at once, the tree is walked parent first, children in sibling
// order, and each object's components in the order they were added: awake then onEnable for one
// component before the next. Deactivation walks the same order and calls onDisable; it also stops
// every timed sequence of every component in the tree. Disabling a single component stops its
// callbacks but not its sequences. Lifecycle.h holds the state and carries out each step.
#include <memory>
#include <string>

#include "engine/core/Lifecycle.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {

class SceneObject;
class World;
struct TypeInfo;

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    // A copy takes the enabled flag; the derived type copies its own fields. It belongs nowhere
    // until added to an object.
    Component(const Component& other) : std::enable_shared_from_this<Component>(), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& object() const;
    bool hasObject() const { return object_ != nullptr; }
    // The world of its object's scene; nullptr while it belongs to none.
    World* world() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return life_.stage == LifeStage::Enabled; }
    bool isDestroyed() const { return life_.stage == LifeStage::Destroyed; }
    bool isDestroyPending() const { return life_.destroyPending; }
    bool hasStarted() const { return life_.started; }
    LifeStage lifeStage() const { return life_.stage; }

    // The registered type of this component (registered or not, every type has one).
    const TypeInfo& type() const;

    SequenceId startSequence(Sequence sequence);
    void stopSequence(SequenceId id);
    void stopAllSequences();
    std::size_t runningSequences() const;

    // The engine calls these; they are public so tests and the driver's world can drive them.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class SceneObject;
    friend class World;
    friend class Lifecycle;

    // Engine-internal steps of the world and the owning object.
    bool belongsTo(const SceneObject& object) const { return object_ == &object; }
    // Its object is gone without a destroy (a template released, say): no callbacks.
    void orphan() {
        life_.stage = LifeStage::Destroyed;
        object_ = nullptr;
    }
    // False if it is destroyed or its destroy is already queued.
    bool markDestroyPending() {
        if (isDestroyed() || life_.destroyPending) return false;
        life_.destroyPending = true;
        return true;
    }

    SceneObject* object_ = nullptr;
    bool enabled_ = true;  // the component's own setting; life_ says what it is now
    LifeState life_;
};

} // namespace engine
