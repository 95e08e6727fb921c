/*
 * Turns bindings from scene data into calls on live components, then runs the listeners added in
 * code. Each binding is resolved afresh on every raise: target, component, operation, then
 * argument kind. A failed step is logged and gives up that binding alone, so the next ones still
 * run.
 */
#include "engine/core/Event.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

// Indexed by the enum's value, so the names must stay in the order of ArgKind.
const char* argKindName(ArgKind kind) {
    static const char* names[] = {"none", "bool", "int", "float", "text", "object"};
    return names[static_cast<int>(kind)];
}

// The table follows the order of the EventArgument alternatives. A float sits at index 3 and gives
// ArgKind::Float.
ArgKind argKindOf(const EventArgument& argument) {
    static const ArgKind kinds[] = {ArgKind::None, ArgKind::Bool, ArgKind::Int, ArgKind::Float, ArgKind::Text, ArgKind::Object};
    return kinds[argument.index()];
}

bool invokeBinding(const EventBinding& binding) {
    SceneObject* target = binding.target.get();
    if (!target) {
        Log::warning(concat("event binding ", binding.operation, ": its object is gone"));
        return false;
    }
    // A binding without a component type calls the object itself.
    if (!binding.component) {
        if (binding.operation == "SetActive" && argKindOf(binding.argument) == ArgKind::Bool) {
            target->setActive(std::get<bool>(binding.argument));
            return true;
        }
        Log::error(concat("event binding ", binding.operation, " on \"", target->path(), "\": no such object operation"));
        return false;
    }
    Component* component = target->getComponent(*binding.component);
    if (!component) {
        Log::error(concat("event binding ", binding.component->name, ".", binding.operation, ": \"", target->path(),
                          "\" has no such component"));
        return false;
    }
    // Looked up in the component's actual type, which need not be the type named in the binding.
    const OperationInfo* op = component->type().findOperation(binding.operation);
    if (!op) {
        Log::error(concat("event binding: ", component->type().name, " has no operation ", binding.operation));
        return false;
    }
    // Kinds must match exactly, with no conversion: an int 1 bound to an operation taking a float
    // is refused.
    if (op->argument != argKindOf(binding.argument)) {
        Log::error(concat("event binding ", component->type().name, ".", binding.operation, " takes ",
                          argKindName(op->argument), ", given ", argKindName(argKindOf(binding.argument))));
        return false;
    }
    World::guarded(*component, op->name.c_str(), [&] { op->invoke(*component, binding.argument); });
    return true;
}

void Event::raise() {
    // A copy: a handler may rewire this event (or destroy its owner) while it runs.
    const auto current = bindings;
    for (const auto& b : current) invokeBinding(b);
    // The signal calls its handlers in one loop, so an exception ends that loop and later
    // listeners are not called in this raise.
    try {
        listeners();
    } catch (const std::exception& e) {
        Log::error(concat("error in an event listener: ", e.what()));
    }
}

} // namespace engine
