#pragma once
// A scene object: a named node of a scene's tree with a transform, an optional UI rectangle and
// components. Objects are owned by their parent (or their scene, for roots); handles (Ref) reach
// them safely. Destruction is carried out at the end of the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Ref.h"

namespace engine {

class Scene;
class World;
struct TypeInfo;

class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    // A new object that belongs to no scene yet (it stays inactive in the tree until placed).
    static std::shared_ptr<SceneObject> create(std::string name = "Object");
    explicit SceneObject(std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool isDestroyed() const { return destroyed_; }
    bool isDestroyPending() const { return destroyPending_; }
    Scene* scene() const { return scene_; }
    // The world of its scene; nullptr while it belongs to none (a template, a detached object).
    World* world() const;
    // Path from the root, names joined by '/'.
    std::string path() const;

    // Hierarchy. Sibling order is drawing order: the last child draws on top.
    SceneObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    SceneObject* child(std::size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    const std::vector<std::shared_ptr<SceneObject>>& children() const { return children_; }
    // Moves under a new parent (nullptr: a root of its scene). keepWorld keeps the world placement,
    // otherwise the local values stay as they are.
    void setParent(SceneObject* parent, bool keepWorld = true);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling();
    bool isChildOf(const SceneObject& ancestor) const;
    // A descendant by name or by a path of names ("Panel/Button"), active or not.
    SceneObject* findChild(std::string_view path) const;

    // Transform. Rotations are quaternions inside, Euler degrees at the API.
    Vec3 localPosition() const;
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) { localRotation_ = glm::normalize(q); }
    Vec3 localEulerAngles() const { return eulerDegreesFromQuat(localRotation_); }
    void setLocalEulerAngles(Vec3 degrees) { localRotation_ = quatFromEulerDegrees(degrees); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return eulerDegreesFromQuat(rotation()); }
    void setEulerAngles(Vec3 degrees) { setRotation(quatFromEulerDegrees(degrees)); }
    // World scale as the product of the scales up the tree (exact without rotation).
    Vec3 lossyScale() const;
    Mat4 localMatrix() const;
    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 transformPoint(Vec3 p) const;
    Vec3 inverseTransformPoint(Vec3 p) const;

    // The UI rectangle, for UI objects.
    RectTransform* rect() { return rect_.get(); }
    const RectTransform* rect() const { return rect_.get(); }
    RectTransform& addRect();

    // Components, in the order they were added.
    template <typename T, typename... Args>
    T& addComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attachComponent(std::move(component));
        return ref;
    }
    Component& attachComponent(std::shared_ptr<Component> component);
    template <typename T>
    T* getComponent() const {
        for (auto& c : components_)
            if (!c->isDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->isDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    Component* getComponent(const TypeInfo& type) const;
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Building a tree outside every scene (instancing). A new object with this one's name, tag,
    // layer, active flag, transform and UI rectangle, without components or children:
    std::shared_ptr<SceneObject> copyWithoutContents() const;
    // Adds a child, as the last, to an object of no scene (nothing wakes).
    void appendBuiltChild(std::shared_ptr<SceneObject> child);
    // What a copy was copied from: the first original of a chain of copies (a template, or an
    // object never copied), the same for the copy of a copy; 0 for an object that is no copy.
    // Instancing refuses to place a copy of something inside a copy of the same (a cycle).
    std::uint64_t copiedFrom() const { return copiedFrom_; }
    std::uint64_t lineage() const { return copiedFrom_ ? copiedFrom_ : serial_; }

    // Visits this object and its descendants, parent first.
    template <typename F>
    void forEachInTree(F&& visit) {
        visit(*this);
        for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->forEachInTree(visit);
    }

private:
    friend class World;
    friend class Scene;
    friend class RectTransform;

    template <typename T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : getComponents<T>()) out.push_back(t);
        for (auto& child : children_) child->collectInChildren<T>(out, includeInactive);
    }
    // Engine-internal steps of the world.
    void detach();
    void setSceneInTree(Scene* scene);
    bool parentChainActive() const;
    bool shouldBeActiveInHierarchy() const { return activeSelf_ && parentChainActive() && !destroyed_; }
    void setActiveInHierarchy(bool active) { activeInHierarchy_ = active; }
    void markDestroyed() { destroyed_ = true; }
    // False if it is destroyed or its destroy is already queued.
    bool markDestroyPending() {
        if (destroyed_ || destroyPending_) return false;
        destroyPending_ = true;
        return true;
    }
    // Places an object of no scene as the last child of `parent`, in its scene, without
    // refreshing its activation.
    void placeUnder(SceneObject& parent);
    // Forgets a component whose destroy was carried out.
    void removeComponent(Component& component);
    Vec2 parentRectSize() const;

    std::string name_;
    std::uint64_t serial_;
    std::uint64_t copiedFrom_ = 0;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool destroyPending_ = false;
    Scene* scene_ = nullptr;
    SceneObject* parent_ = nullptr;
    std::vector<std::shared_ptr<SceneObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;

    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    std::unique_ptr<RectTransform> rect_;
};

using ObjectRef = Ref<SceneObject>;

} // namespace engine
