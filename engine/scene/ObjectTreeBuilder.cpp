/*
 * Builds scene objects from their JSON descriptions in two steps. add() creates one root with its
 * children and components and sets plain values, queueing in pending_ the components whose fields
 * hold references; resolve() then reads those fields again, with this builder as the scope that
 * looks paths up. So add every root that references may name before calling resolve(), and keep
 * the JSON alive until it returns, because pending_ points into it. Faults go to errors_ with the
 * place they were found, and building goes on where it can.
 */
#include "engine/scene/ObjectTreeBuilder.h"

#include "engine/core/Log.h"
#include "engine/scene/JsonFieldReader.h"
#include "engine/scene/JsonValues.h"

namespace engine {

namespace {

const JsonValue* member(const JsonValue& object, std::string_view key) { return object.find(key); }

// Among `candidates`, the one named `name`; nullptr when none or several are (`count` says which).
template <typename List>
SceneObject* pick(const List& candidates, std::string_view name, int& count) {
    // found keeps the first match while count runs on to the end: with two objects of that name
    // the result is nullptr and count is 2, which object() puts in its message.
    SceneObject* found = nullptr;
    count = 0;
    for (const auto& c : candidates)
        if (c->name() == name && ++count == 1) found = c.get();
    return count == 1 ? found : nullptr;
}

} // namespace

ObjectTreeBuilder::ObjectTreeBuilder(LoadErrors& errors, TemplateLibrary* templates, Paths paths)
    : errors_(errors), templates_(templates), paths_(paths) {}

std::shared_ptr<SceneObject> ObjectTreeBuilder::add(const JsonValue& description, std::string_view where) {
    auto root = build(description, nullptr, 0, where, 0);
    // A description that yields no root is not added, so roots_ holds no nulls and object() can
    // use its entries unchecked.
    if (root) roots_.push_back(root);
    return root;
}

void ObjectTreeBuilder::resolve() {
    for (const auto& p : pending_) {
        JsonFieldReader reader(JsonFieldReader::Pass::References, *p.fields, *this, errors_, p.objectPath);
        reader.read(*p.type, *p.component);
    }
    pending_.clear();
}

// Returns nullptr when the description is no object, nests too deep or lacks a usable name; its
// children are then not looked at either. Faults found once the object exists are recorded and the
// object is kept.
std::shared_ptr<SceneObject> ObjectTreeBuilder::build(const JsonValue& d, SceneObject* parent, std::size_t index,
                                                      std::string_view rootWhere, int depth) {
    // Where an object without a usable name is, for messages only.
    auto where = [&] { return parent ? concat(parent->path(), "/children[", index, "]") : std::string(rootWhere); };
    if (!d.isObject()) {
        errors_.add(where(), concat("expected an object description, got ", describeJson(d)));
        return nullptr;
    }
    // Checked before recursing further, which bounds the call stack. The root has depth 0, so a
    // limit of 3 would allow depths 0, 1 and 2.
    if (depth >= kMaxDepth) {
        errors_.add(where(), concat("objects nest deeper than ", kMaxDepth, " levels"));
        return nullptr;
    }
    std::string name;
    const JsonValue* nameValue = member(d, "name");
    if (!nameValue) {
        errors_.add(where(), "an object needs a \"name\"");
        return nullptr;
    }
    if (std::string error = readString(*nameValue, name); !error.empty()) {
        errors_.add(where(), "name", error);
        return nullptr;
    }
    // object() splits reference paths at '/', so a name holding one could never be reached.
    if (name.empty() || name.find('/') != std::string::npos) {
        errors_.add(where(), "name", concat("\"", name, "\" is not a usable name (empty, or with '/')"));
        return nullptr;
    }

    auto object = SceneObject::create(name);
    // Joined to the parent before path() is read, so that the messages below carry the full path.
    if (parent) object->setParent(parent, false);
    const std::string path = object->path();
    for (const auto& key : unknownKeys(d, {"name", "active", "tag", "layer", "transform", "rect", "components", "children"}))
        errors_.add(path, concat("unknown key \"", key, "\" in an object"));

    if (const JsonValue* v = member(d, "active")) {
        bool active = true;
        if (std::string error = readBool(*v, active); !error.empty()) errors_.add(path, "active", error);
        object->setActive(active);
    }
    if (const JsonValue* v = member(d, "tag")) {
        std::string tag;
        if (std::string error = readString(*v, tag); !error.empty()) errors_.add(path, "tag", error);
        else object->setTag(std::move(tag));
    }
    if (const JsonValue* v = member(d, "layer")) {
        int layer = 0;
        if (std::string error = readInt(*v, layer); !error.empty()) errors_.add(path, "layer", error);
        object->setLayer(layer);
    }
    // Runs before addComponents(), so a rect is already in place when components are attached.
    place(*object, d, path);
    if (const JsonValue* v = member(d, "components")) addComponents(*object, *v, path);
    if (const JsonValue* v = member(d, "children")) {
        if (!v->isArray()) {
            errors_.add(path, "children", concat("expected a list, got ", describeJson(*v)));
        } else {
            // The returned pointer is dropped: a child is already joined to its parent, and a
            // failed one has reported itself. i counts the entries in the file, so messages give
            // the right position even after a failed child.
            for (std::size_t i = 0; i < v->size(); ++i)
                build((*v)[i], object.get(), i, {}, depth + 1);
        }
    }
    return object;
}

// Starts from position 0, rotation 0 and scale 1, and the parts the file gives overwrite these.
// Rotation and scale apply with or without a rect, but the position depends on it: with a rect,
// (0, 0, 5) gives depth 5, while (2, 0, 5) is reported and its 2 is dropped.
void ObjectTreeBuilder::place(SceneObject& object, const JsonValue& d, const std::string& path) {
    Vec3 position(0), rotation(0), scale(1);
    if (const JsonValue* t = member(d, "transform")) {
        if (!t->isObject()) {
            errors_.add(path, "transform", concat("expected an object, got ", describeJson(*t)));
        } else {
            for (const auto& key : unknownKeys(*t, {"position", "rotation", "scale"}))
                errors_.add(path, concat("transform.", key), "no such transform value");
            const std::pair<const char*, Vec3*> parts[] = {{"position", &position}, {"rotation", &rotation}, {"scale", &scale}};
            for (auto [key, out] : parts)
                if (const JsonValue* v = member(*t, key))
                    if (std::string error = readVec(*v, *out); !error.empty())
                        errors_.add(path, concat("transform.", key), error);
        }
    }
    const JsonValue* r = member(d, "rect");
    if (!r) {
        object.setLocalPosition(position);
    } else if (!r->isObject()) {
        errors_.add(path, "rect", concat("expected an object, got ", describeJson(*r)));
    } else {
        // A UI object is placed by its anchors; only the depth comes from the transform.
        if (position.x != 0 || position.y != 0)
            errors_.add(path, "transform.position", "an object with a rect is placed by rect.anchoredPosition; give only z");
        object.setLocalPosition(Vec3(0, 0, position.z));
        RectTransform& rect = object.addRect();
        for (const auto& key : unknownKeys(*r, {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"}))
            errors_.add(path, concat("rect.", key), "no such rect value");
        // Keys left out keep what the rect already has, except anchoredPosition, which starts at
        // 0.
        Vec2 anchorMin = rect.anchorMin(), anchorMax = rect.anchorMax(), pivot = rect.pivot(), anchored(0),
             sizeDelta = rect.sizeDelta();
        const std::pair<const char*, Vec2*> parts[] = {{"anchorMin", &anchorMin}, {"anchorMax", &anchorMax}, {"pivot", &pivot},
                                                       {"anchoredPosition", &anchored}, {"sizeDelta", &sizeDelta}};
        for (auto [key, out] : parts)
            if (const JsonValue* v = member(*r, key))
                if (std::string error = readVec(*v, *out); !error.empty()) errors_.add(path, concat("rect.", key), error);
        rect.setAnchors(anchorMin, anchorMax);
        rect.setPivot(pivot);
        rect.setSizeDelta(sizeDelta);
        rect.setAnchoredPosition(anchored);
    }
    object.setLocalEulerAngles(rotation);
    object.setLocalScale(scale);
}

// An entry that is no object, has no readable type or names a type that cannot be created is
// skipped, and the loop goes on with the next. An unknown key or a bad enabled value is reported,
// but the component is still attached.
void ObjectTreeBuilder::addComponents(SceneObject& object, const JsonValue& list, const std::string& path) {
    if (!list.isArray()) {
        errors_.add(path, "components", concat("expected a list, got ", describeJson(list)));
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const JsonValue& d = list[i];
        auto where = [i] { return concat("components[", i, "]"); };
        if (!d.isObject()) {
            errors_.add(path, where(), concat("expected a component {\"type\", \"enabled\", \"fields\"}, got ", describeJson(d)));
            continue;
        }
        for (const auto& key : unknownKeys(d, {"type", "enabled", "fields"}))
            errors_.add(path, where(), concat("unknown key \"", key, "\" in a component"));
        std::string typeName;
        const JsonValue* typeValue = member(d, "type");
        if (std::string error = typeValue ? readString(*typeValue, typeName) : "a component needs a \"type\"";
            !error.empty()) {
            errors_.add(path, where(), error);
            continue;
        }
        const TypeInfo* type = TypeRegistry::instance().find(typeName);
        if (!type) {
            errors_.add(path, where(), concat("unknown component type \"", typeName, "\""));
            continue;
        }
        if (!type->create) {
            errors_.add(path, where(), concat("component type ", typeName, " cannot be made from a file"));
            continue;
        }
        auto component = type->create();
        Component& c = object.attachComponent(component);
        if (const JsonValue* v = member(d, "enabled")) {
            bool enabled = true;
            if (std::string error = readBool(*v, enabled); !error.empty()) errors_.add(path, concat(typeName, ".enabled"), error);
            c.setEnabled(enabled);
        }
        if (const JsonValue* fields = member(d, "fields")) {
            JsonFieldReader reader(JsonFieldReader::Pass::Values, *fields, *this, errors_, path);
            reader.read(*type, c);
            // Only components that hold references are queued, so resolve() need not read the rest
            // again. The queue keeps plain pointers to the component and its JSON, and both must
            // last until then.
            if (reader.sawReferences()) pending_.push_back({&c, type, fields, path});
        }
    }
}

// Follows the path one step at a time, and each step must match exactly one object. In a template
// the walk starts at the root, so "A/B" is the root's child A and then its child B, and "." is the
// root itself; otherwise the first step is sought among roots_.
Result<SceneObject*> ObjectTreeBuilder::object(std::string_view path) {
    if (path.empty()) return Failure{"empty reference path"};
    // Several fields often name the same object; the tree does not change while references resolve.
    std::string key(path);
    if (auto it = resolved_.find(key); it != resolved_.end()) return it->second;
    SceneObject* current = nullptr;
    std::string_view rest = path;
    if (paths_ == Paths::FromTemplateRoot) {
        if (roots_.empty()) return Failure{"this template has no root"};
        current = roots_.front().get();
        if (path == ".") return current;
    }
    while (true) {
        const auto slash = rest.find('/');
        const std::string_view step = rest.substr(0, slash);
        int count = 0;
        SceneObject* next = nullptr;
        // Empty steps, as in "A//B" or "A/", and "." or ".." inside a path skip the search and
        // leave next null, so the message below can name the bad step.
        if (!step.empty() && step != "." && step != "..")
            next = current ? pick(current->children(), step, count) : pick(roots_, step, count);
        if (!next) {
            const std::string where = current ? concat("\"", current->path(), "\"") : std::string("the scene");
            std::string reason;
            if (step.empty() || step == "." || step == "..")
                reason = concat("\"", step, "\" is not a step of a path");
            else if (count == 0)
                reason = concat(where, " has no object \"", step, "\"");
            else
                reason = concat(where, " has ", count, " objects named \"", step, "\"");
            return Failure{concat("reference \"", path, "\" leads nowhere: ", reason)};
        }
        current = next;
        if (slash == std::string_view::npos) {
            // Only paths that led to an object are kept; a failing one is walked again and gives
            // its full message each time.
            resolved_.emplace(std::move(key), current);
            return current;
        }
        // For "A/B" slash is 1, so two characters go and "B" is left; that step has no slash, and
        // the walk ends with it.
        rest.remove_prefix(slash + 1);
    }
}

Result<SceneObject*> ObjectTreeBuilder::templateRoot(std::string_view name) {
    // Without a template library a template reference is an ordinary error, which the field reader
    // reports at its field.
    if (!templates_) return Failure{"no templates here"};
    return templates_->templateRoot(name, errors_);
}

} // namespace engine
