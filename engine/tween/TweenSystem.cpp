/*
 * Holds a world's tweens in one list and moves them all in update(). to() and value() build a
 * Tween, and add() gives it an id and appends it. Each update applies values first and runs
 * completions afterwards, then drops the entries that are over. Cancelling only marks an entry, so
 * setters and callbacks may start or cancel tweens while the update is still walking them.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {
namespace {

const WorldSystemRegistration<TweenSystem> registration;

// Frame times are floats; a tween whose clock is this close to its duration has arrived.
constexpr double kArrived = 1e-5;

// Completing lies between setting the final value and calling the callback. It still counts as
// running, so a cancel in that gap holds the callback back.
enum class State { Running, Completing, Over };

// Destroyed, or destroyed at the end of this frame (itself or an ancestor).
bool doomed(const SceneObject& object) {
    // Walks up through the parents because a pending destroy on an ancestor takes this object with
    // it.
    for (const SceneObject* o = &object; o; o = o->parent())
        if (o->isDestroyed() || o->isDestroyPending()) return true;
    return false;
}

// An empty result means the object has no UI rectangle, which makes to() refuse the tween. The
// anchored position is widened with z = 0 so that all properties share one vector type.
std::optional<Vec3> read(const SceneObject& o, TweenProperty property) {
    switch (property) {
    case TweenProperty::LocalScale: return o.localScale();
    case TweenProperty::AnchoredPosition:
        if (!o.rect()) return std::nullopt;
        return Vec3(o.rect()->anchoredPosition(), 0.0f);
    case TweenProperty::LocalPosition: return o.localPosition();
    case TweenProperty::Rotation: return o.eulerAngles();
    }
    return std::nullopt;
}

void write(SceneObject& o, TweenProperty property, Vec3 v) {
    switch (property) {
    case TweenProperty::LocalScale: o.setLocalScale(v); break;
    case TweenProperty::AnchoredPosition:
        // The rectangle is looked up again on each write, and a missing one is skipped.
        if (o.rect()) o.rect()->setAnchoredPosition(Vec2(v.x, v.y));
        break;
    case TweenProperty::LocalPosition: o.setLocalPosition(v); break;
    // Component-wise through the Euler angles, as tween libraries do, then the world rotation.
    case TweenProperty::Rotation: o.setEulerAngles(v); break;
    }
}

// The frame of the world the target or owner lives in (of the current one, for one in none).
std::uint64_t frameNow(const World* world) {
    if (world) return world->time().frameCount;
    return World::exists() ? World::current().time().frameCount : 0;
}

} // namespace

// One tween of either kind. A property tween uses property and target; a value tween leaves
// property empty and uses owner and setter, with its numbers in the x of from and to. The label is
// built at the start so that log lines need not reach the target or owner later.
struct TweenSystem::Tween {
    TweenId id = 0;
    std::optional<TweenProperty> property;  // empty: a value tween
    ObjectRef target;
    Ref<Component> owner;
    std::function<void(float)> setter;
    Vec3 from{0.0f}, to{0.0f};
    Ease ease;
    double duration = 0;
    double elapsed = 0;
    std::uint64_t startFrame = 0;
    std::function<void()> onComplete;
    std::string label;  // what and where, for log lines
    State state = State::Running;
};

TweenSystem& TweenSystem::of(World& world) {
    if (auto* system = world.system<TweenSystem>()) return *system;
    auto system = std::make_shared<TweenSystem>();
    world.addSystem(system);
    return *system;
}

TweenId TweenSystem::to(SceneObject& target, TweenProperty property, Vec3 value, float seconds, Ease ease,
                        std::function<void()> onComplete) {
    ObjectRef ref(target);
    // Checked before reading the start value, so a target on its way out gets no tween and no log
    // line.
    if (!ref || doomed(target)) return 0;
    const auto start = read(target, property);
    if (!start) {
        Log::error(concat("tween of ", tweenPropertyName(property), ": \"", target.path(), "\" has no UI rectangle"));
        return 0;
    }
    auto t = std::make_shared<Tween>();
    t->property = property;
    t->target = ref;
    t->from = *start;
    t->to = value;
    t->ease = std::move(ease);
    t->label = concat(tweenPropertyName(property), " of \"", target.path(), "\"");
    // Must come from the same clock update() compares with, or the first frame's delta time would
    // be counted wrongly.
    t->startFrame = frameNow(target.world());
    return add(std::move(t), seconds, std::move(onComplete));
}

TweenId TweenSystem::value(Component& owner, float from, float to, float seconds, Ease ease,
                           std::function<void(float)> setter, std::function<void()> onComplete) {
    Ref<Component> ref(owner);
    if (!ref || (owner.hasObject() && doomed(owner.object()))) return 0;
    if (!setter) {
        Log::error(concat("value tween of ", owner.type().name, ": no setter given"));
        return 0;
    }
    auto t = std::make_shared<Tween>();
    t->owner = ref;
    t->setter = std::move(setter);
    t->from = Vec3(from, 0, 0);
    t->to = Vec3(to, 0, 0);
    t->ease = std::move(ease);
    t->label = concat("value of ", owner.type().name, " on \"", owner.hasObject() ? owner.object().path() : "?", "\"");
    t->startFrame = frameNow(owner.world());
    return add(std::move(t), seconds, std::move(onComplete));
}

TweenId TweenSystem::add(std::shared_ptr<Tween> t, float seconds, std::function<void()> onComplete) {
    t->id = nextId_++;
    // A negative or NaN duration becomes 0, so the tween arrives at its first update.
    t->duration = seconds > 0 ? seconds : 0.0;  // also NaN
    t->onComplete = std::move(onComplete);
    tweens_.push_back(t);
    return t->id;
}

// Returns false for an unknown id and for a tween already over, so cancelling twice is harmless.
// The entry itself stays in the list until the next clean-up in update().
bool TweenSystem::cancel(TweenId id) {
    for (auto& t : tweens_)
        if (t->id == id) {
            const bool wasOn = t->state != State::Over;
            t->state = State::Over;
            return wasOn;
        }
    return false;
}

std::size_t TweenSystem::cancelAll(const SceneObject& target) {
    std::size_t cancelled = 0;
    for (auto& t : tweens_) {
        if (t->state == State::Over) continue;
        // A value tween has no target; it belongs to the object through its owner component.
        const Component* owner = t->owner.get();
        const bool mine = t->target.get() == &target || (owner && owner->hasObject() && &owner->object() == &target);
        if (!mine) continue;
        t->state = State::Over;
        ++cancelled;
    }
    return cancelled;
}

bool TweenSystem::isRunning(TweenId id) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](auto& t) { return t->id == id && t->state != State::Over; });
}

std::size_t TweenSystem::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return t->state != State::Over; }));
}

bool TweenSystem::alive(const Tween& t) {
    if (t.property) {
        const SceneObject* o = t.target.get();
        return o && !doomed(*o);
    }
    const Component* c = t.owner.get();
    return c && !(c->hasObject() && doomed(c->object()));
}

bool TweenSystem::apply(Tween& t, float progress) {
    const float e = t.ease(progress);
    // The ends are taken as they are, because from + (to - from) can miss `to` by rounding.
    // Otherwise from 10 to 20 with e = 0.25 gives 12.5, and eases that overshoot may pass e
    // outside 0..1.
    const Vec3 v = e == 1.0f ? t.to : e == 0.0f ? t.from : t.from + (t.to - t.from) * e;
    if (t.property) {
        // The target is dereferenced unchecked: update() calls alive() on the tween just before.
        write(*t.target.get(), *t.property, v);
        return true;
    }
    try {
        t.setter(v.x);
        return true;
    } catch (const std::exception& ex) {
        Log::error(concat("tween ", t.id, " (", t.label, "): setter failed, tween ended: ", ex.what()));
    } catch (...) {
        Log::error(concat("tween ", t.id, " (", t.label, "): setter failed, tween ended"));
    }
    return false;
}

void TweenSystem::complete(Tween& t) {
    // Set before the call, so inside its own callback the tween no longer counts as running and
    // cancelling it returns false. Exceptions are caught here so that the other completions of the
    // frame still run.
    t.state = State::Over;
    if (!t.onComplete) return;
    try {
        t.onComplete();
    } catch (const std::exception& ex) {
        Log::error(concat("tween ", t.id, " (", t.label, "): completion failed: ", ex.what()));
    } catch (...) {
        Log::error(concat("tween ", t.id, " (", t.label, "): completion failed"));
    }
}

void TweenSystem::update(World& world) {
    const std::uint64_t frame = world.time().frameCount;
    const double dt = world.time().deltaTime;
    // Tweens begun by a setter or a callback below wait for the next frame.
    const auto running = tweens_;
    std::vector<Tween*> arrived;
    for (const auto& tween : running) {
        Tween& t = *tween;
        // An earlier setter in this same pass may have cancelled this tween.
        if (t.state != State::Running) continue;
        if (!alive(t)) {
            t.state = State::Over;
            continue;
        }
        // A tween begun in frame 7 before this stage is applied at progress 0 in frame 7 and first
        // gains time in frame 8.
        if (t.startFrame != frame) t.elapsed += dt;
        // With duration 0.5, an elapsed time of 0.499995 already counts as arrived. A zero
        // duration is also done at once, so the division below never sees 0.
        const bool done = t.elapsed + kArrived >= t.duration;
        if (!apply(t, done ? 1.0f : static_cast<float>(t.elapsed / t.duration))) {
            t.state = State::Over;
            continue;
        }
        if (done) {
            t.state = State::Completing;
            arrived.push_back(&t);
        }
    }
    // Every final value of the frame is set before the first callback; a callback may cancel a
    // later one. `running` keeps them alive while callbacks change the list.
    for (Tween* t : arrived)
        if (t->state == State::Completing) complete(*t);
    // Tweens started during this update are still Running and stay for the next frame.
    std::erase_if(tweens_, [](auto& t) { return t->state == State::Over; });
}

} // namespace engine
