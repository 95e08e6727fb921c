/*
 * Walks a component's fields as its TypeInfo visits them and fills each from the JSON member of
 * the same name. read() opens a frame for the fields object; records and list elements push
 * further frames, and lookup() answers from the innermost one, noting the names it finds so that
 * leftover keys can be reported when a record closes. label_ grows and shrinks in step, so an
 * error names the field it arose in. The same visit serves both passes, and the callbacks decide
 * by pass_ whether to set, skip or only note a field.
 */
#include "engine/scene/JsonFieldReader.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/AssetLoaders.h"
#include "engine/scene/JsonValues.h"

namespace engine {

JsonFieldReader::JsonFieldReader(Pass pass, const JsonValue& fields, ReferenceScope& scope, LoadErrors& errors,
                                 std::string objectPath)
    : pass_(pass), fields_(fields), scope_(scope), errors_(errors), objectPath_(std::move(objectPath)) {}

// Rebuilds label_ and frames_ from nothing. A wrong shape is reported in the Values pass alone, or
// the second pass would repeat the message.
void JsonFieldReader::read(const TypeInfo& type, Component& component) {
    label_ = type.name;
    if (!fields_.isObject()) {
        if (pass_ == Pass::Values) fail(concat("fields: expected an object, got ", describeJson(fields_)));
        return;
    }
    frames_.clear();
    frames_.push_back({&fields_, false, label_.size(), {}});
    type.visitFields(*this, component);
    // Unknown keys can be told only in the Values pass: the References pass skips plain values
    // before lookup(), so their names would be missing from seen.
    if (pass_ == Pass::Values) reportUnknownKeys(frames_.back(), &type);
    frames_.clear();
}

// An empty name asks for the list element itself, and only an element frame answers it. A named
// lookup straight on an element finds nothing: a list of records must first open its element with
// beginRecord(""), which pushes an ordinary frame over the same node. nullptr means the field is
// left out, and callers then leave it untouched.
const JsonValue* JsonFieldReader::lookup(std::string_view name) {
    if (frames_.empty()) return nullptr;
    Frame& frame = frames_.back();
    if (name.empty()) return frame.element ? frame.node : nullptr;
    if (frame.element) return nullptr;
    const JsonValue* value = frame.node->find(name);
    if (!value) return nullptr;
    // A name enters seen once, and only after it was found; reportUnknownKeys() relies on both.
    // The views own no text, so a name must stay valid until its frame is closed.
    if (std::find(frame.seen.begin(), frame.seen.end(), name) == frame.seen.end()) frame.seen.push_back(name);
    return value;
}

// An empty name adds nothing, so a list element keeps the label appendIndex() gave it, without a
// trailing dot.
void JsonFieldReader::pushLabel(std::string_view name) {
    if (name.empty()) return;
    label_ += '.';
    label_ += name;
}

void JsonFieldReader::appendIndex(std::size_t i) {
    label_ += '[';
    label_ += std::to_string(i);
    label_ += ']';
}

void JsonFieldReader::fail(std::string_view message) { errors_.add(objectPath_, label_, message); }

void JsonFieldReader::reportUnknownKeys(const Frame& frame, const TypeInfo* type) {
    // The names in seen are distinct members of the node, and JsonFile.cpp refuses duplicate keys,
    // so equal sizes mean every key was read. With keys a, b, c and seen holding a and c, 3
    // differs from 2 and the search below yields b.
    if (frame.seen.size() == frame.node->size()) return;
    std::vector<std::string_view> unknown;
    for (std::size_t i = 0; i < frame.node->size(); ++i)
        if (std::find(frame.seen.begin(), frame.seen.end(), frame.node->key(i)) == frame.seen.end())
            unknown.push_back(frame.node->key(i));
    std::sort(unknown.begin(), unknown.end());
    for (std::string_view key : unknown) {
        const std::size_t length = label_.size();
        pushLabel(key);
        fail(type ? concat("no such field on ", type->name) : std::string("no such field in this record"));
        popLabel(length);
    }
}

// Reads one leaf in its pass. The Values pass marks the keys of references as known and notes
// that the component needs the References pass; that pass skips plain values at once.
template <typename F>
void JsonFieldReader::leaf(std::string_view name, Pass pass, F&& read) {
    if (pass_ == Pass::References && pass == Pass::Values) return;
    const JsonValue* value = lookup(name);
    if (!value) return;
    if (pass_ != pass) {
        sawReferences_ = true;
        return;
    }
    const std::size_t length = label_.size();
    pushLabel(name);
    // The reader returns its complaint as text, empty on success. fail() must run before
    // popLabel(), while the field's name is still on label_.
    if (std::string error = read(*value); !error.empty()) fail(error);
    popLabel(length);
}

void JsonFieldReader::value(std::string_view n, bool& x) {
    leaf(n, Pass::Values, [&](const JsonValue& v) { return readBool(v, x); });
}
void JsonFieldReader::value(std::string_view n, int& x) {
    leaf(n, Pass::Values, [&](const JsonValue& v) { return readInt(v, x); });
}
void JsonFieldReader::value(std::string_view n, float& x) {
    leaf(n, Pass::Values, [&](const JsonValue& v) { return readFloat(v, x); });
}
void JsonFieldReader::value(std::string_view n, std::string& x) {
    leaf(n, Pass::Values, [&](const JsonValue& v) { return readString(v, x); });
}
void JsonFieldReader::value(std::string_view n, Vec2& x) {
    leaf(n, Pass::Values, [&](const JsonValue& v) { return readVec(v, x); });
}
void JsonFieldReader::value(std::string_view n, Vec3& x) {
    leaf(n, Pass::Values, [&](const JsonValue& v) { return readVec(v, x); });
}
void JsonFieldReader::value(std::string_view n, Vec4& x) {
    leaf(n, Pass::Values, [&](const JsonValue& v) { return readVec(v, x); });
}

// Clears out first, so null in the file gives no error and a null object. After an error out is
// null too, and the returned text says why.
std::string JsonFieldReader::resolveObject(const JsonValue& value, bool allowTemplate, SceneObject*& out) {
    out = nullptr;
    if (value.isNull()) return {};
    // The one member, named "ref" (or "template"), holding a string.
    auto only = [&](std::string_view key) -> const JsonValue* {
        // The size test refuses extra members: {"ref": "A", "x": 1} has two, so it ends at the
        // message below and the stray key is not silently ignored.
        const JsonValue* v = value.size() == 1 ? value.find(key) : nullptr;
        return v && v->isString() ? v : nullptr;
    };
    auto take = [&](Result<SceneObject*> found) {
        if (!found) return found.error();
        out = *found;
        return std::string();
    };
    if (const JsonValue* ref = only("ref")) return take(scope_.object(ref->asString()));
    if (const JsonValue* name = allowTemplate ? only("template") : nullptr)
        return take(scope_.templateRoot(name->asString()));
    return concat("expected ", allowTemplate ? "{\"ref\": path}, {\"template\": name} or null" : "{\"ref\": path}",
                  ", got ", describeJson(value));
}

void JsonFieldReader::objectRef(std::string_view n, ObjectRef& ref) {
    leaf(n, Pass::References, [&](const JsonValue& v) {
        SceneObject* object = nullptr;
        std::string error = resolveObject(v, true, object);
        if (error.empty()) ref = ObjectRef(object);
        return error;
    });
}

void JsonFieldReader::componentRef(std::string_view n, ComponentSlot& slot) {
    leaf(n, Pass::References, [&](const JsonValue& v) {
        SceneObject* object = nullptr;
        std::string error = resolveObject(v, true, object);
        if (!error.empty()) return error;
        // null in the file reaches assign() as a null component, while an object lacking the
        // wanted component is an error and leaves the slot unchanged.
        Component* component = object ? slot.findOn(*object) : nullptr;
        if (object && !component) return concat("\"", object->path(), "\" has no ", slot.typeName(), " component");
        slot.assign(component);
        return std::string();
    });
}

// Resources come from a loader and not from the scene's objects, so the Values pass can set them.
// Every failure returns before assign() and leaves the slot unchanged.
void JsonFieldReader::asset(std::string_view n, AssetSlot& slot) {
    leaf(n, Pass::Values, [&](const JsonValue& v) {
        if (v.isNull()) {
            slot.assign({}, nullptr);
            return std::string();
        }
        if (!v.isString()) return concat("expected a resource path or null, got ", describeJson(v));
        const std::string path(v.asString());
        const AssetLoaders::Finder* finder = AssetLoaders::finder(slot.kind());
        if (!finder) return concat("no loader for resources of kind \"", slot.kind(), "\"");
        auto resource = (*finder)(path);
        if (!resource) return resource.error();
        slot.assign(path, std::move(*resource));
        return std::string();
    });
}

// Writes out only at the very end, so a failed binding leaves it untouched. Faults that later
// checks can do without clear ok and go on, so one binding can yield several errors; faults they
// depend on, such as an unreadable op, return at once.
bool JsonFieldReader::readBinding(const JsonValue& value, EventBinding& out) {
    if (!value.isObject()) {
        fail(concat("expected a binding {\"target\", \"component\", \"op\", \"arg\"}, got ", describeJson(value)));
        return false;
    }
    bool ok = true;
    for (const auto& key : unknownKeys(value, {"target", "component", "op", "arg"})) {
        fail(concat("unknown key \"", key, "\" in a binding"));
        ok = false;
    }
    // The target.
    SceneObject* target = nullptr;
    // A binding must have a real target: null is refused here, since resolveObject() would accept
    // it.
    const JsonValue* targetValue = value.find("target");
    if (!targetValue || targetValue->isNull()) {
        fail("a binding needs a target {\"ref\": path}");
        ok = false;
    } else if (std::string error = resolveObject(*targetValue, false, target); !error.empty()) {
        fail(concat("target: ", error));
        ok = false;
    }
    // The operation, on a component type or (with no type) on the object itself.
    std::string op;
    const JsonValue* opValue = value.find("op");
    if (std::string error = opValue ? readString(*opValue, op) : "a binding needs an \"op\"";
        !error.empty()) {
        fail(concat("op: ", error));
        return false;
    }
    const TypeInfo* type = nullptr;
    ArgKind takes = ArgKind::None;
    if (const JsonValue* component = value.find("component")) {
        std::string typeName;
        if (std::string error = readString(*component, typeName); !error.empty()) {
            fail(concat("component: ", error));
            return false;
        }
        type = TypeRegistry::instance().find(typeName);
        if (!type) {
            fail(concat("unknown component type \"", typeName, "\""));
            return false;
        }
        const OperationInfo* operation = type->findOperation(op);
        if (!operation) {
            fail(concat("no operation \"", op, "\" on ", type->name));
            return false;
        }
        takes = operation->argument;
        // target is null when its own error was already reported; the check is then skipped to
        // avoid a second message for the same fault.
        if (target && !target->getComponent(*type)) {
            fail(concat("\"", target->path(), "\" has no ", type->name, " component"));
            ok = false;
        }
    } else {
        if (op != "SetActive") {
            fail(concat("no operation \"", op, "\" on the object itself (only SetActive; name a component)"));
            return false;
        }
        takes = ArgKind::Bool;
    }
    // The fixed argument, read as the operation takes it.
    EventArgument argument;
    // The JSON type picks the argument's kind, except that a whole number follows the operation: 3
    // is stored as a float where a float is taken, and as an int elsewhere. 2.5 for an operation
    // that takes an int stays a float and fails the kind check below. A null arg is refused;
    // without the key the argument keeps its default and meets the same check.
    if (const JsonValue* given = value.find("arg")) {
        const JsonValue& a = *given;
        if (a.isBool()) {
            argument = a.asBool();
        } else if (a.isInteger() && takes == ArgKind::Float) {
            argument = a.asFloat();
        } else if (a.isInteger()) {
            int i = 0;
            if (std::string error = readInt(a, i); !error.empty()) {
                fail(concat("arg: ", error));
                return false;
            }
            argument = i;
        } else if (a.isFloat()) {
            argument = a.asFloat();
        } else if (a.isString()) {
            argument = std::string(a.asString());
        } else if (a.isObject()) {
            SceneObject* object = nullptr;
            if (std::string error = resolveObject(a, false, object); !error.empty()) {
                fail(concat("arg: ", error));
                return false;
            }
            argument = ObjectRef(object);
        } else {
            fail(concat("arg: expected a bool, a number, a text or {\"ref\": path}, got ", describeJson(a)));
            return false;
        }
    }
    if (argKindOf(argument) != takes) {
        fail(concat(type ? type->name + "." : std::string(), op, " takes ", argKindName(takes), ", given ",
                    argKindName(argKindOf(argument))));
        return false;
    }
    if (!ok) return false;
    out = {ObjectRef(target), type, op, std::move(argument)};
    return true;
}

// A missing key keeps the component's own bindings, while a list replaces them all, so [] empties
// the event. A faulty binding is dropped and the others are still stored.
void JsonFieldReader::event(std::string_view n, Event& event) {
    const JsonValue* value = lookup(n);
    if (!value) return;
    if (pass_ != Pass::References) {
        sawReferences_ = true;
        return;
    }
    const std::size_t length = label_.size();
    pushLabel(n);
    if (!value->isArray()) {
        fail(concat("expected a list of bindings, got ", describeJson(*value)));
    } else {
        std::vector<EventBinding> bindings;
        for (std::size_t i = 0; i < value->size(); ++i) {
            const std::size_t before = label_.size();
            appendIndex(i);
            EventBinding binding;
            if (readBinding((*value)[i], binding)) bindings.push_back(std::move(binding));
            popLabel(before);
        }
        event.bindings = std::move(bindings);
    }
    popLabel(length);
}

// The frame keeps the label length from before the name was added, so endRecord() can restore it.
// After false nothing was pushed, and endRecord() must not be called: it would close the enclosing
// frame.
bool JsonFieldReader::beginRecord(std::string_view n) {
    const JsonValue* value = lookup(n);
    if (!value) return false;
    const std::size_t length = label_.size();
    pushLabel(n);
    if (!value->isObject()) {
        if (pass_ == Pass::Values) fail(concat("expected a record (an object), got ", describeJson(*value)));
        popLabel(length);
        return false;
    }
    frames_.push_back({value, false, length, {}});
    return true;
}

void JsonFieldReader::endRecord() {
    // The outermost frame belongs to read(), which reports on it with the type's name and clears
    // it.
    if (frames_.size() < 2) return;
    if (pass_ == Pass::Values) reportUnknownKeys(frames_.back(), nullptr);
    popLabel(frames_.back().labelLength);
    frames_.pop_back();
}

// The Values pass sets the length, and both passes visit the elements, since plain values and
// references may sit side by side in them.
void JsonFieldReader::list(std::string_view n, ListAccess& access) {
    const JsonValue* value = lookup(n);
    if (!value) return;
    const std::size_t length = label_.size();
    pushLabel(n);
    if (!value->isArray()) {
        if (pass_ == Pass::Values) fail(concat("expected a list, got ", describeJson(*value)));
        popLabel(length);
        return;
    }
    if (pass_ == Pass::Values) access.resize(value->size());
    // If the lengths differ the elements are skipped, as JSON index i could lie outside the
    // component's list.
    if (access.size() == value->size()) {
        for (std::size_t i = 0; i < value->size(); ++i) {
            const std::size_t before = label_.size();
            appendIndex(i);
            frames_.push_back({&(*value)[i], true, before, {}});
            access.visitElement(*this, i);
            frames_.pop_back();
            popLabel(before);
        }
    }
    popLabel(length);
}

} // namespace engine
