// New objects: made empty, or deep copies of a template or another object, whose references
// into the original are pointed at the copy.
#include <functional>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {
namespace {

using ObjectMap = std::unordered_map<const SceneObject*, SceneObject*>;
using ComponentMap = std::unordered_map<const Component*, Component*>;

// Points references that lead into the original at the copy.
class RemapVisitor final : public FieldVisitor {
public:
    RemapVisitor(const ObjectMap& objects, const ComponentMap& components) : objects_(objects), components_(components) {}
    void objectRef(std::string_view, ObjectRef& ref) override { remap(ref); }
    void componentRef(std::string_view, ComponentSlot& slot) override {
        if (Component* c = slot.get()) {
            auto it = components_.find(c);
            if (it != components_.end()) slot.assign(it->second);
        }
    }
    void event(std::string_view, Event& e) override {
        for (auto& b : e.bindings) {
            remap(b.target);
            if (auto* arg = std::get_if<ObjectRef>(&b.argument)) remap(*arg);
        }
    }

private:
    void remap(ObjectRef& ref) {
        if (SceneObject* o = ref.get()) {
            auto it = objects_.find(o);
            if (it != objects_.end()) ref = ObjectRef(it->second);
        }
    }
    const ObjectMap& objects_;
    const ComponentMap& components_;
};

// The copy of a tree, outside every scene, and what in it came from where.
struct TreeCopy {
    ObjectMap objects;
    ComponentMap components;
    std::vector<std::pair<Component*, const TypeInfo*>> copies;

    std::shared_ptr<SceneObject> copy(const SceneObject& src) {
        auto dst = src.copyWithoutContents();
        objects[&src] = dst.get();
        for (auto& c : src.components()) {
            if (c->isDestroyed()) continue;
            const TypeInfo& info = c->type();
            if (!info.clone) {
                Log::error(concat("cannot copy component ", info.name, " of \"", src.path(), "\""));
                continue;
            }
            auto clone = info.clone(*c);
            components[c.get()] = clone.get();
            copies.emplace_back(clone.get(), &info);
            // dst is in no scene, so nothing wakes yet.
            dst->attachComponent(std::move(clone));
        }
        for (auto& child : src.children())
            if (!child->isDestroyed()) dst->appendBuiltChild(copy(*child));
        return dst;
    }

    void remapReferences() {
        RemapVisitor remap(objects, components);
        for (auto& [component, info] : copies) info->visitFields(remap, *component);
    }
};

// Deeper than any content goes (its trees are a dozen objects deep with their templates in them).
constexpr int kDeepest = 64;

// Why a copy of `original` may not go under `parent`; empty when it may. A copy inside a copy of
// the same original is a template that copies itself (a gallery whose thumbnail is the gallery):
// each copy would make the next, without end.
std::string refusal(const SceneObject& original, const SceneObject* parent) {
    const std::uint64_t lineage = original.lineage();
    int depth = 0;
    for (const SceneObject* a = parent; a; a = a->parent()) {
        if (a->copiedFrom() == lineage) return concat("it would go inside a copy of itself (\"", a->path(), "\")");
        if (++depth >= kDeepest) return concat("it would lie over ", kDeepest, " objects deep");
    }
    return {};
}

// One line per original for the run: a refused cycle is usually asked for again and again.
bool firstRefusal(std::uint64_t lineage) {
    static std::mutex mutex;
    static std::unordered_set<std::uint64_t> told;
    std::lock_guard lock(mutex);
    return told.insert(lineage).second;
}

} // namespace

SceneObject& World::place(std::shared_ptr<SceneObject> object, SceneObject* parent, const char* what) {
    if (parent) {
        object->placeUnder(*parent);
        return *object;
    }
    if (!activeScene_) throw std::logic_error(concat("no open scene to ", what));
    return activeScene_->addRoot(std::move(object));
}

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    SceneObject& o = place(SceneObject::create(std::move(name)), parent, "create an object in");
    if (World* w = o.world(); w && parent) w->refreshActivation(o);
    return o;
}

SceneObject& World::instantiate(const SceneObject& original, SceneObject* parent, bool keepWorld) {
    if (const std::string why = refusal(original, parent); !why.empty()) {
        if (firstRefusal(original.lineage()))
            Log::error(concat("cannot instance \"", original.name(), "\": ", why, "; it is left out"));
        // The caller gets an empty object that goes at the end of the frame.
        SceneObject& empty = place(SceneObject::create(original.name() + "(Clone)"), parent, "instantiate into");
        empty.setActive(false);
        destroy(empty);
        return empty;
    }
    TreeCopy tree;
    auto copy = tree.copy(original);
    copy->setName(original.name() + "(Clone)");
    tree.remapReferences();

    // Placed while held inactive, so its components wake up where they will live.
    const bool wasActive = copy->activeSelf();
    copy->setActive(false);
    SceneObject& o = place(std::move(copy), parent, "instantiate into");
    if (keepWorld || !parent) {
        o.setPosition(original.position());
        o.setRotation(original.rotation());
        const Vec3 parentScale = o.parent() ? o.parent()->lossyScale() : Vec3(1);
        const Vec3 world = original.lossyScale();
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        o.setLocalScale({safeDiv(world.x, parentScale.x), safeDiv(world.y, parentScale.y), safeDiv(world.z, parentScale.z)});
    }
    o.setActive(wasActive);  // wakes it, in the world of the scene it went to
    return o;
}

} // namespace engine
