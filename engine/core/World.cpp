#include "engine/core/World.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {
namespace {

World* g_current = nullptr;

// How many rounds of deferred work one frame carries out (onDestroy may destroy more).
constexpr int kDeferredRounds = 16;

} // namespace

static std::vector<World::SystemFactory>& standardSystems() {
    static std::vector<World::SystemFactory> factories;
    return factories;
}

void World::registerStandardSystem(SystemFactory factory) { standardSystems().push_back(std::move(factory)); }

World::World() {
    previous_ = g_current;
    g_current = this;
    for (auto& make : standardSystems()) systems_.push_back(make());
    // Objects made before the first scene opens live in an unnamed scene.
    auto initial = std::make_unique<Scene>("");
    initial->live_ = true;
    activeScene_ = initial.get();
    scenes_.push_back(std::move(initial));
}

World::~World() {
    g_current = this;
    for (auto& scene : scenes_) closeScene(*scene);
    scenes_.clear();
    activeScene_ = nullptr;
    loads_.clear();
    destroyObjects_.clear();
    destroyComponents_.clear();
    sequences_.stopEverything();
    systems_.clear();
    g_current = previous_;
}

World& World::current() {
    if (!g_current) throw std::logic_error("no world exists");
    return *g_current;
}

bool World::exists() { return g_current != nullptr; }

void World::guarded(const Component& component, const char* what, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        const std::string where = component.hasObject() ? component.object().path() : std::string("?");
        Log::error(concat("error in ", component.type().name, ".", what, " on \"", where, "\": ", e.what()));
    } catch (...) {
        Log::error(concat("unknown error in ", component.type().name, ".", what));
    }
}

void World::addSystem(std::shared_ptr<WorldSystem> system) { systems_.push_back(std::move(system)); }

void World::removeSystem(const WorldSystem* system) {
    std::erase_if(systems_, [&](const auto& s) { return s.get() == system; });
}

// ---- lifecycle ----

void World::refreshActivation(SceneObject& o) {
    const bool should = o.activeSelf_ && o.parentChainActive() && !o.destroyed_;
    if (should == o.activeInHierarchy_) return;
    auto keep = o.shared_from_this();
    o.activeInHierarchy_ = should;
    const auto components = o.components_;
    for (auto& c : components) {
        if (c->destroyed_ || c->object_ != &o) continue;
        if (should) {
            if (!o.activeInHierarchy_) break;
            if (!c->awoken_) {
                c->awoken_ = true;
                guarded(*c, "awake", [&] { c->awake(); });
            }
            if (c->enabled_ && !c->enabledState_ && o.activeInHierarchy_) {
                c->enabledState_ = true;
                guarded(*c, "onEnable", [&] { c->onEnable(); });
                if (!c->started_) pendingStarts_.push_back(c);
            }
        } else {
            if (c->enabledState_) {
                c->enabledState_ = false;
                guarded(*c, "onDisable", [&] { c->onDisable(); });
            }
            sequences_.stopAll(*c);
        }
    }
    const auto children = o.children_;
    for (auto& child : children)
        if (child->parent_ == &o) refreshActivation(*child);
}

void World::componentAdded(Component& c) {
    SceneObject& o = *c.object_;
    if (!o.activeInHierarchy_) return;
    auto keep = c.shared_from_this();
    c.awoken_ = true;
    guarded(c, "awake", [&] { c.awake(); });
    if (c.enabled_ && !c.enabledState_ && o.activeInHierarchy_ && !c.destroyed_) {
        c.enabledState_ = true;
        guarded(c, "onEnable", [&] { c.onEnable(); });
        if (!c.started_) pendingStarts_.push_back(keep);
    }
}

void World::componentEnabledChanged(Component& c) {
    if (!c.object_ || !c.object_->activeInHierarchy_) return;
    auto keep = c.shared_from_this();
    if (c.enabled_ && !c.enabledState_) {
        c.enabledState_ = true;
        guarded(c, "onEnable", [&] { c.onEnable(); });
        if (!c.started_) pendingStarts_.push_back(keep);
    } else if (!c.enabled_ && c.enabledState_) {
        c.enabledState_ = false;
        guarded(c, "onDisable", [&] { c.onDisable(); });
    }
}

// ---- the frame ----

void World::frame(double realDeltaSeconds) {
    if (realDeltaSeconds < 0) realDeltaSeconds = 0;
    auto& t = time_;
    t.unscaledDeltaTime = static_cast<float>(realDeltaSeconds);
    t.deltaTime = std::min(t.unscaledDeltaTime, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += realDeltaSeconds;
    t.smoothDeltaTime = t.frameCount == 0 ? t.deltaTime : t.smoothDeltaTime + (t.deltaTime - t.smoothDeltaTime) * 0.2f;
    ++t.frameCount;
    sequences_.setNow(t.time, t.frameCount);

    const auto systems = systems_;
    for (auto& s : systems) s->input(*this);
    runFixedSteps();
    runUpdates();
    for (auto& s : systems) s->update(*this);
    sequences_.resumeReady();
    runDeferred();
    for (auto& s : systems) s->render(*this);
    sequences_.resumeEndOfFrame();
    for (auto& s : systems) s->endOfFrame(*this);
}

void World::collectEnabled(std::vector<Component*>& out) const {
    out.clear();
    forEachObject(false, [&](SceneObject& o) {
        for (auto& c : o.components_)
            if (c->enabledState_ && !c->destroyed_) out.push_back(c.get());
        return true;
    });
}

void World::runFixedSteps() {
    auto& t = time_;
    fixedAccumulator_ += t.deltaTime;
    std::vector<Component*> list;
    while (fixedAccumulator_ + 1e-9 >= t.fixedDeltaTime && t.fixedDeltaTime > 0) {
        fixedAccumulator_ -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        collectEnabled(list);
        for (Component* c : list)
            if (c->enabledState_ && c->started_ && !c->destroyed_) guarded(*c, "fixedUpdate", [&] { c->fixedUpdate(); });
        for (auto& s : std::vector(systems_)) s->fixedStep(*this);
        t.inFixedStep = false;
    }
}

void World::runUpdates() {
    // Starts queued by other starts run in the same frame.
    for (int round = 0; round < kDeferredRounds && !pendingStarts_.empty(); ++round) {
        const auto starts = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& weak : starts) {
            auto c = weak.lock();
            if (!c || c->started_ || !c->enabledState_ || c->destroyed_) continue;
            c->started_ = true;
            guarded(*c, "start", [&] { c->start(); });
        }
    }
    std::vector<Component*> list;
    collectEnabled(list);
    for (Component* c : list)
        if (c->enabledState_ && c->started_ && !c->destroyed_) guarded(*c, "update", [&] { c->update(); });
    collectEnabled(list);
    for (Component* c : list)
        if (c->enabledState_ && c->started_ && !c->destroyed_) guarded(*c, "lateUpdate", [&] { c->lateUpdate(); });
}

// ---- destruction ----

void World::destroy(SceneObject& object) {
    if (object.destroyed_ || object.destroyPending_) return;
    object.destroyPending_ = true;
    destroyObjects_.push_back(object.shared_from_this());
}

void World::destroy(Component& component) {
    if (component.destroyed_ || component.destroyPending_) return;
    component.destroyPending_ = true;
    destroyComponents_.push_back(component.shared_from_this());
}

void World::destroyNow(SceneObject& root) {
    if (root.destroyed_) return;
    auto keep = root.shared_from_this();
    // Disable the whole tree first, then destroy it, parent first.
    root.forEachInTree([&](SceneObject& o) {
        const bool wasActive = o.activeInHierarchy_;
        o.activeInHierarchy_ = false;
        for (auto& c : std::vector(o.components_)) {
            if (wasActive && c->enabledState_) {
                c->enabledState_ = false;
                guarded(*c, "onDisable", [&] { c->onDisable(); });
            }
            sequences_.stopAll(*c);
        }
    });
    root.forEachInTree([&](SceneObject& o) {
        for (auto& c : std::vector(o.components_)) {
            if (c->destroyed_) continue;
            if (c->awoken_) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
            sequences_.stopAll(*c);
            c->destroyed_ = true;
        }
        o.destroyed_ = true;
    });
    root.detach();
}

void World::destroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    auto keep = c.shared_from_this();
    if (c.enabledState_) {
        c.enabledState_ = false;
        guarded(c, "onDisable", [&] { c.onDisable(); });
    }
    sequences_.stopAll(c);
    if (c.awoken_) guarded(c, "onDestroy", [&] { c.onDestroy(); });
    sequences_.stopAll(c);
    c.destroyed_ = true;
    if (SceneObject* o = c.object_) {
        std::erase_if(o->components_, [&](const auto& x) { return x.get() == &c; });
        c.object_ = nullptr;
    }
}

void World::closeScene(Scene& scene) {
    for (auto& root : std::vector(scene.roots_)) destroyNow(*root);
    scene.live_ = false;
}

// ---- scenes ----

void World::loadScene(const std::string& name, LoadMode mode) { loads_.push_back({name, mode, nullptr}); }

std::shared_ptr<SceneLoad> World::loadSceneAsync(const std::string& name, LoadMode mode) {
    auto op = std::make_shared<SceneLoad>();
    op->name_ = name;
    op->mode_ = mode;
    loads_.push_back({name, mode, op});
    return op;
}

void World::unloadScene(const std::string& name) { unloads_.push_back(name); }

Scene* World::sceneByName(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

std::unique_ptr<Scene> World::buildScene(const std::string& name, std::string& error) {
    if (!source_) {
        error = "no scene source";
        return nullptr;
    }
    if (!source_->has(name)) {
        error = "no scene named \"" + name + "\"";
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(name);
    if (!source_->build(name, *scene, error)) return nullptr;
    return scene;
}

void World::makeLive(std::unique_ptr<Scene> scene, LoadMode mode) {
    if (mode == LoadMode::Single) {
        auto old = std::move(scenes_);
        scenes_.clear();
        activeScene_ = nullptr;
        for (auto& s : old) closeScene(*s);
    }
    Scene* s = scene.get();
    scenes_.push_back(std::move(scene));
    if (mode == LoadMode::Single || !activeScene_) activeScene_ = s;
    s->live_ = true;
    for (auto& root : std::vector(s->roots_)) refreshActivation(*root);
    Log::info(concat("scene \"", s->name_, "\" opened"));
}

bool World::openSceneNow(const std::string& name, LoadMode mode) {
    std::string error;
    auto scene = buildScene(name, error);
    if (!scene) {
        Log::error(concat("scene \"", name, "\" not opened: ", error));
        return false;
    }
    makeLive(std::move(scene), mode);
    return true;
}

void World::runDeferred() {
    for (int round = 0; round < kDeferredRounds; ++round) {
        bool worked = false;
        if (!destroyComponents_.empty()) {
            auto list = std::move(destroyComponents_);
            destroyComponents_.clear();
            for (auto& c : list) destroyComponentNow(*c);
            worked = true;
        }
        if (!destroyObjects_.empty()) {
            auto list = std::move(destroyObjects_);
            destroyObjects_.clear();
            for (auto& o : list) destroyNow(*o);
            worked = true;
        }
        if (!unloads_.empty()) {
            auto names = std::move(unloads_);
            unloads_.clear();
            for (auto& name : names) {
                auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s->name_ == name; });
                if (it == scenes_.end()) {
                    Log::warning(concat("unload: no open scene named \"", name, "\""));
                    continue;
                }
                auto scene = std::move(*it);
                scenes_.erase(it);
                closeScene(*scene);
                if (activeScene_ == scene.get()) activeScene_ = scenes_.empty() ? nullptr : scenes_.front().get();
            }
            worked = true;
        }
        // Loads at once go in order; background loads one at a time, in order.
        for (auto it = loads_.begin(); it != loads_.end();) {
            if (it->async) {
                ++it;
                continue;
            }
            const PendingLoad load = *it;
            it = loads_.erase(it);
            openSceneNow(load.name, load.mode);
            worked = true;
            it = loads_.begin();
        }
        if (!worked) break;
    }
    // The first background load advances: built in one frame, activated in a later one.
    if (!loads_.empty() && loads_.front().async) {
        auto op = loads_.front().async;
        if (!op->built_ && !op->failed_) {
            std::string error;
            op->built_ = buildScene(op->name_, error);
            if (!op->built_) {
                Log::error(concat("scene \"", op->name_, "\" not opened: ", error));
                op->failed_ = true;
                op->done_ = true;
                loads_.pop_front();
            } else {
                op->progress_ = 0.9f;
                op->builtInFrame_ = time_.frameCount;
            }
        } else if (op->built_ && op->allowActivation_ && time_.frameCount > op->builtInFrame_) {
            loads_.pop_front();
            makeLive(std::move(op->built_), op->mode_);
            op->progress_ = 1.0f;
            op->done_ = true;
        }
    }
}

// ---- objects ----

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    auto object = SceneObject::create(std::move(name));
    SceneObject& o = *object;
    if (parent) {
        parent->children_.push_back(object);
        o.parent_ = parent;
        o.setSceneInTree(parent->scene_);
        refreshActivation(o);
    } else if (activeScene_) {
        activeScene_->addRoot(std::move(object));
    } else {
        throw std::logic_error("no open scene to create an object in");
    }
    return o;
}

void World::forEachObject(bool includeInactive, const std::function<bool(SceneObject&)>& visit) const {
    std::function<bool(SceneObject&)> walk = [&](SceneObject& o) {
        if (o.destroyed_ || (!includeInactive && !o.activeInHierarchy_)) return true;
        if (!visit(o)) return false;
        for (std::size_t i = 0; i < o.children_.size(); ++i)
            if (!walk(*o.children_[i])) return false;
        return true;
    };
    for (std::size_t s = 0; s < scenes_.size(); ++s) {
        if (!scenes_[s]->live_) continue;
        const auto& roots = scenes_[s]->roots_;
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (!walk(*roots[i])) return;
    }
}

SceneObject* World::find(std::string_view nameOrPath) const {
    SceneObject* found = nullptr;
    const auto slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view path = nameOrPath;
        if (path.front() == '/') path.remove_prefix(1);
        const auto first = path.substr(0, path.find('/'));
        const auto rest = path.find('/') == std::string_view::npos ? std::string_view() : path.substr(path.find('/') + 1);
        for (auto& scene : scenes_) {
            if (!scene->live_) continue;
            for (auto& root : scene->roots_) {
                if (root->name_ != first || !root->activeInHierarchy_) continue;
                SceneObject* o = rest.empty() ? root.get() : root->findChild(rest);
                if (o && o->activeInHierarchy_) return o;
            }
        }
        return nullptr;
    }
    forEachObject(false, [&](SceneObject& o) {
        if (o.name_ == nameOrPath) found = &o;
        return found == nullptr;
    });
    return found;
}

SceneObject* World::findWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    forEachObject(false, [&](SceneObject& o) {
        if (o.tag_ == tag) found = &o;
        return found == nullptr;
    });
    return found;
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    forEachObject(false, [&](SceneObject& o) {
        if (o.tag_ == tag) out.push_back(&o);
        return true;
    });
    return out;
}

// ---- instancing ----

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

} // namespace

SceneObject& World::instantiate(const SceneObject& original, SceneObject* parent, bool keepWorld) {
    ObjectMap objects;
    ComponentMap components;
    std::vector<std::pair<Component*, const TypeInfo*>> copies;
    std::function<std::shared_ptr<SceneObject>(const SceneObject&)> copyTree = [&](const SceneObject& src) {
        auto dst = SceneObject::create(src.name_);
        dst->tag_ = src.tag_;
        dst->layer_ = src.layer_;
        dst->activeSelf_ = src.activeSelf_;
        dst->localPosition_ = src.localPosition_;
        dst->localRotation_ = src.localRotation_;
        dst->localScale_ = src.localScale_;
        if (src.rect_) dst->rect_ = std::make_unique<RectTransform>(*dst, *src.rect_);
        objects[&src] = dst.get();
        for (auto& c : src.components_) {
            if (c->destroyed_) continue;
            const TypeInfo& info = c->type();
            if (!info.clone) {
                Log::error(concat("cannot copy component ", info.name, " of \"", src.path(), "\""));
                continue;
            }
            auto copy = info.clone(*c);
            copy->object_ = dst.get();
            components[c.get()] = copy.get();
            copies.emplace_back(copy.get(), &info);
            dst->components_.push_back(std::move(copy));
        }
        for (auto& child : src.children_) {
            if (child->destroyed_) continue;
            auto childCopy = copyTree(*child);
            childCopy->parent_ = dst.get();
            dst->children_.push_back(std::move(childCopy));
        }
        return dst;
    };
    auto copy = copyTree(original);
    copy->name_ = original.name_ + "(Clone)";
    RemapVisitor remap(objects, components);
    for (auto& [component, info] : copies) info->visitFields(remap, *component);

    // Placed while held inactive, so its components wake up where they will live.
    const bool wasActive = copy->activeSelf_;
    copy->activeSelf_ = false;
    SceneObject& o = *copy;
    if (parent) {
        parent->children_.push_back(copy);
        o.parent_ = parent;
        o.setSceneInTree(parent->scene_);
    } else {
        if (!activeScene_) throw std::logic_error("no open scene to instantiate into");
        activeScene_->addRoot(copy);
    }
    if (keepWorld || !parent) {
        o.setPosition(original.position());
        o.setRotation(original.rotation());
        const Vec3 parentScale = o.parent_ ? o.parent_->lossyScale() : Vec3(1);
        const Vec3 world = original.lossyScale();
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        o.localScale_ = {safeDiv(world.x, parentScale.x), safeDiv(world.y, parentScale.y), safeDiv(world.z, parentScale.z)};
    }
    o.activeSelf_ = wasActive;
    refreshActivation(o);
    return o;
}

} // namespace engine
