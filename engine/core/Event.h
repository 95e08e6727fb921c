#pragma once
// Editor-wired events and code listeners.
//
// An Event holds bindings made in scene data: (object, component type, operation, one optional
// fixed argument). Raising it calls each binding in order, synchronously. Code may also add
// listeners; a listener owned by a component is skipped once that component is gone, so a
// listener never calls into a destroyed object.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

struct TypeInfo;

enum class ArgKind { None, Bool, Int, Float, Text, Object };
const char* argKindName(ArgKind kind);

using EventArgument = std::variant<std::monostate, bool, int, float, std::string, ObjectRef>;
ArgKind argKindOf(const EventArgument& argument);

struct EventBinding {
    ObjectRef target;
    const TypeInfo* component = nullptr;
    std::string operation;
    EventArgument argument;
};

template <typename... Args>
class Signal {
public:
    using Id = std::uint64_t;
    using Handler = std::function<void(Args...)>;

    Id connect(Handler handler) { return add(Ref<Component>(), false, std::move(handler)); }
    Id connect(Component& owner, Handler handler) { return add(Ref<Component>(owner), true, std::move(handler)); }
    void disconnect(Id id) { std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }); }
    void disconnectAll(const Component& owner) {
        std::erase_if(entries_, [&](const Entry& e) { return e.owned && e.owner.get() == &owner; });
    }
    void clear() { entries_.clear(); }
    // Listeners whose owner is still alive (or that have none).
    std::size_t size() const {
        std::size_t n = 0;
        for (auto& e : entries_)
            if (!e.owned || e.owner) ++n;
        return n;
    }
    void operator()(Args... args) {
        // A copy, so listeners may connect and disconnect while being called.
        const auto snapshot = entries_;
        std::erase_if(entries_, [](const Entry& e) { return e.owned && !e.owner; });
        for (const auto& e : snapshot) {
            if (e.owned && !e.owner) continue;
            if (std::none_of(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.id == e.id; })) continue;
            e.handler(args...);
        }
    }

private:
    struct Entry {
        Id id;
        Ref<Component> owner;
        bool owned;
        Handler handler;
    };
    Id add(Ref<Component> owner, bool owned, Handler handler) {
        entries_.push_back({++next_, std::move(owner), owned, std::move(handler)});
        return next_;
    }
    std::vector<Entry> entries_;
    Id next_ = 0;
};

class Event {
public:
    Event() = default;
    // Copies carry the bindings of the scene data, not the listeners added by code.
    Event(const Event& other) : bindings(other.bindings) {}
    Event& operator=(const Event& other) {
        bindings = other.bindings;
        return *this;
    }

    std::vector<EventBinding> bindings;
    Signal<> listeners;

    void raise();
    void addListener(Component& owner, std::function<void()> handler) { listeners.connect(owner, std::move(handler)); }
    void addListener(std::function<void()> handler) { listeners.connect(std::move(handler)); }
    void removeAllListeners() { listeners.clear(); }
    std::size_t size() const { return bindings.size() + listeners.size(); }
};

// Calls one binding now; false (with a log line) if its target or operation is missing.
bool invokeBinding(const EventBinding& binding);

} // namespace engine
