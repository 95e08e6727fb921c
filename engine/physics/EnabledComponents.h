#pragma once
// The enabled components of one kind in a world (colliders, bodies), kept by the components
// themselves: they add themselves in onEnable and leave in onDisable, so a fixed step reads a
// short list instead of walking every object.
//
// Entries are safe handles: one whose component is gone reads as empty and is dropped, so the
// list never leads to freed memory, whatever order a world or its systems close in. The list is
// in no particular order; callers that report put what they report into tree order.
#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

template <typename T>
class EnabledComponents {
public:
    void add(T& component) { entries_.push_back({&component, Ref<T>(component)}); }

    void remove(const T& component) {
        for (std::size_t i = entries_.size(); i-- > 0;)
            if (entries_[i].identity == &component && entries_[i].ref.get() == &component) {
                entries_[i] = std::move(entries_.back());
                entries_.pop_back();
                return;
            }
    }

    // The listed components that are still active and enabled, as of now.
    std::vector<T*> live() {
        std::vector<T*> out;
        out.reserve(entries_.size());
        std::size_t kept = 0;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            T* c = entries_[i].ref.get();
            if (!c) continue;
            if (c->isActiveAndEnabled()) out.push_back(c);
            if (kept != i) entries_[kept] = std::move(entries_[i]);
            ++kept;
        }
        entries_.resize(kept);
        return out;
    }

    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        const T* identity;  // a quick match for remove(); never followed
        Ref<T> ref;
    };
    std::vector<Entry> entries_;
};

} // namespace engine
