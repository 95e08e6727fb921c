/*
 * Looks up component types by C++ type or published name, and their fields and operations along
 * the chain of base types. Types are entered first and may be published under a name later.
 */
#include "engine/core/Reflection.h"

#include "engine/core/Log.h"

namespace engine {

bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// The search starts at the most derived type, so a derived operation hides a base one of the same
// name.
const OperationInfo* TypeInfo::findOperation(std::string_view opName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& op : t->operations)
            if (op.name == opName) return &op;
    return nullptr;
}

const FieldInfo* TypeInfo::findField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

void TypeInfo::visitFields(FieldVisitor& visitor, Component& component) const {
    if (base) base->visitFields(visitor, component);
    if (fields.empty()) return;
    // Each level converts the component to its own type, because its field closures cast the void
    // pointer back to exactly that type.
    void* target = self(component);
    for (const auto& f : fields) f.visit(visitor, target);
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second.get();
}

// Entries sit behind unique_ptr, so their addresses survive a rehash; base links and the name map
// rely on that.
TypeInfo& TypeRegistry::entryFor(std::type_index type) {
    auto& slot = byType_[type];
    if (!slot) {
        slot = std::make_unique<TypeInfo>();
        slot->type = type;
        slot->name = type.name();
    }
    return *slot;
}

// Publishing the same type again under its name succeeds. On a clash the first owner keeps the
// name and info is left unchanged.
bool TypeRegistry::publish(TypeInfo& info, const std::string& name) {
    auto [it, inserted] = byName_.emplace(name, &info);
    if (!inserted && it->second != &info) {
        Log::error(concat("component type name \"", name, "\" registered twice"));
        return false;
    }
    info.name = name;
    info.registered = true;
    return true;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : byName_) out.push_back(info);
    return out;
}

} // namespace engine
