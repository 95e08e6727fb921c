#pragma once
// Safe handles to scene objects and components. A handle reads as empty once its target is
// destroyed; following an empty handle throws MissingReference, which the engine catches
// around every callback and logs, so a stale reference never touches freed memory.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace engine {

class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { assign(target); }
    Ref(T& target) { assign(&target); }
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) {
        assign(other.get());
    }

    T* get() const {
        auto strong = ptr_.lock();
        if (!strong || strong->isDestroyed()) return nullptr;
        return strong.get();
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        if (!p) throw MissingReference(std::string("empty reference to ") + typeid(T).name());
        return p;
    }
    T& operator*() const { return *operator->(); }
    void reset() { ptr_.reset(); }

    // Handles to the same live target are equal; every empty handle equals every other.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    void assign(T* target) {
        if (!target) {
            ptr_.reset();
            return;
        }
        auto base = target->weak_from_this().lock();
        if (!base) {
            ptr_.reset();
            return;
        }
        // Aliasing keeps the owner's control block while pointing at the derived object.
        ptr_ = std::shared_ptr<T>(base, target);
    }

    std::weak_ptr<T> ptr_;
};

} // namespace engine
