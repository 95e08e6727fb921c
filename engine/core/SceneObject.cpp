/*
 * Keeps a tree of named nodes, each owned through a shared_ptr by its parent's child list or, for
 * a root, by its scene's root list. The links back to parent and scene are plain pointers, so a
 * move has to change the owning list, the parent and the scene of the whole subtree together.
 * World transforms are worked out from the local values on each call, so there is no cache to
 * refresh. Activation is a stored flag instead: after a change the node asks its world, if it has
 * one, to refresh it.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

std::shared_ptr<SceneObject> SceneObject::create(std::string name) { return std::make_shared<SceneObject>(std::move(name)); }

namespace {
// Starts at 1 because a copiedFrom_ of 0 means "not a copy", so no object may have serial 0.
std::atomic<std::uint64_t> nextSerial{1};
}

SceneObject::SceneObject(std::string name) : name_(std::move(name)), serial_(nextSerial.fetch_add(1, std::memory_order_relaxed)) {}

SceneObject::~SceneObject() {
    for (auto& c : components_) c->orphan();
}

World* SceneObject::world() const { return scene_ ? scene_->world() : nullptr; }

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (World* w = world()) w->refreshActivation(*this);
}

std::string SceneObject::path() const {
    std::string p = name_;
    for (const SceneObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

// Reads the parent's stored flag rather than walking to the root, so a parent must be refreshed
// before its children. An object with neither parent nor scene counts as inactive.
bool SceneObject::parentChainActive() const {
    if (parent_) return parent_->activeInHierarchy_;
    return scene_ && scene_->live_;
}

bool SceneObject::isChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

void SceneObject::detach() {
    // The erase below drops the owner's reference, which may be the last one; this keeps the
    // object alive until the function ends.
    auto self = shared_from_this();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    } else if (scene_) {
        auto& roots = scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), self), roots.end());
    }
    parent_ = nullptr;
    setSceneInTree(nullptr);
}

void SceneObject::setSceneInTree(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->setSceneInTree(scene);
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorld) {
    // A cycle would make every walk up the parents endless, and the nodes would own each other and
    // never be freed.
    if (newParent == this || (newParent && newParent->isChildOf(*this))) {
        Log::error(concat("cannot move \"", path(), "\" under itself"));
        return;
    }
    // Already in place. An object with no parent and no scene goes on, since it may still become a
    // root of the active scene.
    if (newParent == parent_ && (newParent || scene_)) return;
    // Read before detach(), because these values depend on the old parent.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const Vec3 worldScale = lossyScale();
    // detach() releases its own reference on return, so the object needs this one until a new list
    // owns it.
    auto self = shared_from_this();
    Scene* targetScene = newParent ? newParent->scene_ : scene_;
    // An object of no scene made a root has nothing else to go by than the current world.
    if (!newParent && !targetScene && World::exists()) targetScene = World::current().activeScene();
    detach();
    if (newParent) {
        newParent->children_.push_back(self);
        parent_ = newParent;
        setSceneInTree(targetScene);
    } else if (targetScene) {
        targetScene->roots_.push_back(self);
        setSceneInTree(targetScene);
    }
    if (keepWorld) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1);
        // The local scale is the world scale divided by the parent's: 6 under a parent of 2 gives
        // 3. An axis where the parent's scale is 0 keeps the world value, avoiding a division by
        // zero.
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
    }
    if (World* w = world()) w->refreshActivation(*this);
}

int SceneObject::siblingIndex() const {
    // A detached object falls back to its own children, where it is never found, so the result is
    // 0.
    const auto& list = parent_ ? parent_->children_ : scene_ ? scene_->roots_ : children_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void SceneObject::setSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : scene_ ? &scene_->roots_ : nullptr;
    if (!list) return;
    auto self = shared_from_this();
    // Taken out first, so the index counts only the other siblings: moving A to 1 in A, B, C gives
    // B, A, C. An index equal to the remaining size appends.
    list->erase(std::remove(list->begin(), list->end(), self), list->end());
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list->size())));
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), self);
}

void SceneObject::setAsLastSibling() { setSiblingIndex(1 << 30); }
void SceneObject::setAsFirstSibling() { setSiblingIndex(0); }

// Each step searches direct children only and takes the first live one with that name, without
// going back to try a later namesake. An empty path gives nullptr.
SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty() && current) {
        const auto slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& c : current->children_)
            if (c->name_ == step && !c->destroyed_) {
                next = c.get();
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current == this ? nullptr : current);
}

Vec2 SceneObject::parentRectSize() const {
    return parent_ && parent_->rect_ ? parent_->rect_->size() : Vec2(0);
}

Vec3 SceneObject::localPosition() const {
    if (rect_) return Vec3(rect_->anchorReference() + rect_->anchoredPosition(), localPosition_.z);
    return localPosition_;
}

void SceneObject::setLocalPosition(Vec3 p) {
    if (rect_) {
        // The inverse of localPosition(): with the anchor reference at (50, 50), setting (80, 60)
        // stores (30, 10). Depth has no place in the rectangle, so z stays in localPosition_.
        rect_->setAnchoredPosition(Vec2(p) - rect_->anchorReference());
        localPosition_.z = p.z;
    } else {
        localPosition_ = p;
    }
}

Mat4 SceneObject::localMatrix() const {
    return glm::translate(Mat4(1), localPosition()) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
}

Mat4 SceneObject::localToWorld() const { return parent_ ? parent_->localToWorld() * localMatrix() : localMatrix(); }
Mat4 SceneObject::worldToLocal() const { return glm::inverse(localToWorld()); }
Vec3 SceneObject::transformPoint(Vec3 p) const { return Vec3(localToWorld() * Vec4(p, 1)); }
Vec3 SceneObject::inverseTransformPoint(Vec3 p) const { return Vec3(worldToLocal() * Vec4(p, 1)); }

Vec3 SceneObject::position() const { return parent_ ? parent_->transformPoint(localPosition()) : localPosition(); }

void SceneObject::setPosition(Vec3 p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }

Quat SceneObject::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void SceneObject::setRotation(Quat q) {
    // Solves parent * local = q for local; normalizing stops rounding errors from building up.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

Vec3 SceneObject::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

RectTransform& SceneObject::addRect() {
    if (!rect_) {
        // Once rect_ exists, x and y come from the rectangle, so the old position is saved and set
        // again to keep the object where it was.
        const Vec3 p = localPosition_;
        rect_ = std::make_unique<RectTransform>(*this);
        setLocalPosition(p);
    }
    return *rect_;
}

Component& SceneObject::attachComponent(std::shared_ptr<Component> component) {
    Component& c = *component;
    if (c.object_) throw std::logic_error("component already belongs to an object");
    c.object_ = this;
    components_.push_back(std::move(component));
    // Told last, when the component already has its object and is in the list.
    if (World* w = world()) w->componentAdded(c);
    return c;
}

void SceneObject::removeComponent(Component& component) {
    if (component.object_ != this) return;
    component.object_ = nullptr;  // before the erase, which may free it
    std::erase_if(components_, [&](const auto& c) { return c.get() == &component; });
}

std::shared_ptr<SceneObject> SceneObject::copyWithoutContents() const {
    auto copy = create(name_);
    // With an original of serial 5, its copy stores 5, and a copy of that copy stores 5 too.
    copy->copiedFrom_ = lineage();
    copy->tag_ = tag_;
    copy->layer_ = layer_;
    copy->activeSelf_ = activeSelf_;
    copy->localPosition_ = localPosition_;
    copy->localRotation_ = localRotation_;
    copy->localScale_ = localScale_;
    if (rect_) copy->rect_ = std::make_unique<RectTransform>(*copy, *rect_);
    return copy;
}

void SceneObject::appendBuiltChild(std::shared_ptr<SceneObject> child) {
    if (scene_ || child->scene_) throw std::logic_error("appendBuiltChild is for trees outside every scene");
    child->parent_ = this;
    children_.push_back(std::move(child));
}

void SceneObject::placeUnder(SceneObject& parent) {
    parent.children_.push_back(shared_from_this());
    parent_ = &parent;
    setSceneInTree(parent.scene_);
}

Component* SceneObject::getComponent(const TypeInfo& type) const {
    for (auto& c : components_)
        if (!c->isDestroyed() && c->type().isA(type)) return c.get();
    return nullptr;
}

} // namespace engine
