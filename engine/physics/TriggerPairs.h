#pragma once
// The trigger pairs of one kind of collider from one fixed step to the next, and who hears
// what when they change. Physics2D and Physics3D share it; see Physics2D.h for the rules.
//
// Handlers are the components on a collider's object that implement Handler and are active
// and enabled when the report is made.
#include <algorithm>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/TreeOrder.h"

namespace engine {

enum class TriggerReport { Enter, Stay, Exit };

template <typename Collider, typename Handler>
class TriggerPairs {
public:
    struct Pair {
        Ref<Collider> a, b;
    };
    // Calls one handler: deliver(handler, report, other).
    using Deliver = void (*)(Handler&, TriggerReport, Collider&);

    explicit TriggerPairs(Deliver deliver) : deliver_(deliver) {}

    // This step's pairs, in any order. Reports the ended ones (exit), then the new (enter), then
    // the lasting (stay), each in tree order. The new state stands before any handler runs.
    void update(const World& world, std::vector<Pair> now) {
        putInTreeOrder(world, now);
        std::set<Key> nowKeys;
        for (const Pair& p : now) nowKeys.insert(keyOf(p.a.get(), p.b.get()));
        std::set<Key> before;
        std::vector<Pair> ended;
        for (const Pair& p : pairs_) {
            Collider* a = p.a.get();
            Collider* b = p.b.get();
            if (!a || !b) continue;  // gone without a report (a closed scene)
            before.insert(keyOf(a, b));
            if (!nowKeys.count(keyOf(a, b))) ended.push_back(p);
        }
        pairs_ = now;
        for (const Pair& p : ended) tellBoth(p, TriggerReport::Exit);
        for (const Pair& p : now)
            if (!before.count(keyOf(p.a.get(), p.b.get()))) tellBoth(p, TriggerReport::Enter);
        for (const Pair& p : now)
            if (before.count(keyOf(p.a.get(), p.b.get()))) tellBoth(p, TriggerReport::Stay);
    }

    // A collider whose destroy is being carried out leaves its pairs. With `report`, the other
    // sides hear the exit now, while the collider can still be named, and so do the handlers on
    // the collider's own object if that object stays.
    void remove(Collider& collider, bool report) {
        std::vector<Pair> ended;
        std::erase_if(pairs_, [&](const Pair& p) {
            const bool involved = p.a.get() == &collider || p.b.get() == &collider;
            if (involved) ended.push_back(p);
            return involved || !p.a || !p.b;
        });
        if (!report) return;
        for (const Pair& p : ended) {
            Collider* other = p.a.get() == &collider ? p.b.get() : p.a.get();
            if (!other) continue;
            tell(*other, collider, TriggerReport::Exit);
            tell(collider, *other, TriggerReport::Exit);
        }
    }

    bool contains(const Collider& a, const Collider& b) const {
        const Key wanted = keyOf(&a, &b);
        return std::any_of(pairs_.begin(), pairs_.end(),
                           [&](const Pair& p) { return p.a && p.b && keyOf(p.a.get(), p.b.get()) == wanted; });
    }
    std::size_t size() const { return pairs_.size(); }

    // Whether a destroy of this collider was asked for by the game: only the collider goes
    // (its object stays active), or it or an object above it is being destroyed. Closing a
    // scene or the world is neither, and ends its pairs silently.
    static bool destroyWasAsked(const Collider& collider) {
        if (collider.object().activeInHierarchy()) return true;
        for (const SceneObject* o = &collider.object(); o; o = o->parent())
            if (o->isDestroyPending()) return true;
        return false;
    }

private:
    using Key = std::pair<const Collider*, const Collider*>;
    static Key keyOf(const Collider* a, const Collider* b) { return a < b ? Key{a, b} : Key{b, a}; }

    // The earlier collider of each pair first, and the pairs by their first then their second,
    // as a walk over the tree that paired each collider with the later ones would list them.
    static void putInTreeOrder(const World& world, std::vector<Pair>& pairs) {
        std::vector<Collider*> colliders;
        for (const Pair& p : pairs) {
            colliders.push_back(p.a.get());
            colliders.push_back(p.b.get());
        }
        std::sort(colliders.begin(), colliders.end());
        colliders.erase(std::unique(colliders.begin(), colliders.end()), colliders.end());
        sortInTreeOrder(world, colliders);
        std::unordered_map<const Collider*, std::size_t> ranks;
        for (std::size_t i = 0; i < colliders.size(); ++i) ranks[colliders[i]] = i;
        auto rank = [&](const Collider* c) { return ranks.at(c); };
        std::vector<std::pair<std::pair<std::size_t, std::size_t>, Pair>> ranked;
        ranked.reserve(pairs.size());
        for (Pair& p : pairs) {
            std::size_t a = rank(p.a.get()), b = rank(p.b.get());
            if (b < a) {
                std::swap(a, b);
                std::swap(p.a, p.b);
            }
            ranked.push_back({{a, b}, std::move(p)});
        }
        std::sort(ranked.begin(), ranked.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        for (std::size_t i = 0; i < pairs.size(); ++i) pairs[i] = std::move(ranked[i].second);
    }

    void tell(Collider& self, Collider& other, TriggerReport report) const {
        if (!self.hasObject()) return;
        const auto components = self.object().components();
        for (const auto& c : components) {
            if (!c->isActiveAndEnabled()) continue;
            auto* handler = dynamic_cast<Handler*>(c.get());
            if (!handler) continue;
            World::guarded(*c, callbackName(report), [&] { deliver_(*handler, report, other); });
        }
    }
    // A side that went away in the meantime is skipped.
    void tellBoth(const Pair& p, TriggerReport report) const {
        if (p.a && p.b) tell(*p.a, *p.b, report);
        if (p.a && p.b) tell(*p.b, *p.a, report);
    }
    static const char* callbackName(TriggerReport r) {
        switch (r) {
        case TriggerReport::Enter: return "onTriggerEnter";
        case TriggerReport::Stay: return "onTriggerStay";
        case TriggerReport::Exit: return "onTriggerExit";
        }
        return "trigger";
    }

    Deliver deliver_;
    std::vector<Pair> pairs_;
};

} // namespace engine
