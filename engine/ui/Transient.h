#pragma once
// Run-time state that an instanced copy must not inherit: a copy of a component starts with a
// fresh value (no press under way, no focus, no code listeners of the original).
#include "engine/core/Event.h"

namespace engine {

template <typename T>
class Transient {
public:
    Transient() = default;
    Transient(const Transient&) {}
    Transient& operator=(const Transient&) {
        value_ = T{};
        return *this;
    }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }
    T& operator*() { return value_; }
    const T& operator*() const { return value_; }

private:
    T value_{};
};

// A Signal for code listeners whose copies start without listeners (like Event's).
template <typename... Args>
class CodeSignal : public Signal<Args...> {
public:
    CodeSignal() = default;
    CodeSignal(const CodeSignal&) : Signal<Args...>() {}
    CodeSignal& operator=(const CodeSignal&) {
        this->clear();
        return *this;
    }
};

} // namespace engine
