// Finding objects of the open scenes: by name or path, by tag, by component type (World.h).
#include "engine/core/World.h"

namespace engine {

// Walks live scenes in order, depth first, each parent before its children. A false from visit
// ends the whole walk, across the remaining scenes too.
void World::forEachObject(bool includeInactive, const std::function<bool(SceneObject&)>& visit) const {
    std::function<bool(SceneObject&)> walk = [&](SceneObject& o) {
        // True here means "carry on with the siblings"; the skipped object's children are not
        // visited.
        if (o.isDestroyed() || (!includeInactive && !o.activeInHierarchy())) return true;
        if (!visit(o)) return false;
        const auto& children = o.children();
        for (std::size_t i = 0; i < children.size(); ++i)
            if (!walk(*children[i])) return false;
        return true;
    };
    for (std::size_t s = 0; s < scenes_.size(); ++s) {
        if (!scenes_[s]->isLive()) continue;
        const auto& roots = scenes_[s]->roots();
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (!walk(*roots[i])) return;
    }
}

// With a slash the text is a path from a root, otherwise a name matched at any depth. "/A/B/C"
// splits into first "A" and rest "B/C"; "/A" leaves rest empty and matches a root only.
SceneObject* World::find(std::string_view nameOrPath) const {
    SceneObject* found = nullptr;
    const auto slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view path = nameOrPath;
        if (path.front() == '/') path.remove_prefix(1);
        const auto first = path.substr(0, path.find('/'));
        const auto rest = path.find('/') == std::string_view::npos ? std::string_view() : path.substr(path.find('/') + 1);
        for (auto& scene : scenes_) {
            if (!scene->isLive()) continue;
            for (auto& root : scene->roots()) {
                if (root->name() != first || !root->activeInHierarchy()) continue;
                // If this root lacks the child, the loop goes on, so a later root of the same name
                // can still match.
                SceneObject* o = rest.empty() ? root.get() : root->findChild(rest);
                if (o && o->activeInHierarchy()) return o;
            }
        }
        return nullptr;
    }
    forEachObject(false, [&](SceneObject& o) {
        if (o.name() == nameOrPath) found = &o;
        // False once something is found, which stops at the first match in walk order.
        return found == nullptr;
    });
    return found;
}

SceneObject* World::findWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    forEachObject(false, [&](SceneObject& o) {
        if (o.tag() == tag) found = &o;
        return found == nullptr;
    });
    return found;
}

// Active objects only, parents before children. The pointers do not keep the objects alive.
std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    forEachObject(false, [&](SceneObject& o) {
        if (o.tag() == tag) out.push_back(&o);
        return true;
    });
    return out;
}

} // namespace engine
