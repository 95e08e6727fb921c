/*
 * Runs the frame loop and keeps the list of live worlds from which current() picks. frame()
 * advances the clock first, because fixed steps, updates and sequences all read it, then passes
 * control through systems and components in a fixed order. Components are gathered afresh for each
 * pass and checked again just before their call, since one callback may disable another component.
 * Destroys and scene changes are carried out between the sequences and rendering.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {
namespace {

// Live worlds, oldest first: the current one is the newest, or the one being torn down while
// its objects close (their callbacks may speak to the current world).
std::vector<World*>& liveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}
World* g_closing = nullptr;
std::atomic<std::uint64_t> g_lastWorldId{0};

// How many rounds of deferred work one frame carries out (onDestroy may destroy more).
constexpr int kDeferredRounds = 16;

std::vector<World::SystemFactory>& standardSystems() {
    // Built on first use, so static registrations in other source files can add factories whatever
    // the order of static initialisation.
    static std::vector<World::SystemFactory> factories;
    return factories;
}

} // namespace

void World::registerStandardSystem(SystemFactory factory) { standardSystems().push_back(std::move(factory)); }

World::World() : id_(++g_lastWorldId) {
    // Joins the list before the systems are made, so a factory can already find this world; it has
    // no scene yet.
    liveWorlds().push_back(this);
    for (auto& make : standardSystems()) systems_.push_back(make());
    // Objects made before the first scene opens live in an unnamed scene.
    auto initial = std::make_unique<Scene>("", this);
    initial->setLive(true);
    activeScene_ = initial.get();
    scenes_.push_back(std::move(initial));
}

World::~World() {
    World* const outer = std::exchange(g_closing, this);
    // Scenes close while the systems are still alive, so closing objects can still reach them;
    // systems_ is cleared near the end.
    for (auto& scene : scenes_) closeScene(*scene);
    scenes_.clear();
    activeScene_ = nullptr;
    // A background load held elsewhere keeps its built scene, which no longer has a world.
    for (auto& load : loads_)
        if (Scene* built = load.async ? load.async->built() : nullptr) built->setWorld(nullptr);
    loads_.clear();
    destroyObjects_.clear();
    destroyComponents_.clear();
    sequences_.stopEverything();
    systems_.clear();
    std::erase(liveWorlds(), this);
    // A newer world may outlive this one; it stays current.
    g_closing = outer;
}

World& World::current() {
    if (g_closing) return *g_closing;
    if (liveWorlds().empty()) throw std::logic_error("no world exists");
    return *liveWorlds().back();
}

bool World::exists() { return g_closing || !liveWorlds().empty(); }

void World::guarded(const Component& component, const char* what, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        const std::string where = component.hasObject() ? component.object().path() : std::string("?");
        Log::error(concat("error in ", component.type().name, ".", what, " on \"", where, "\": ", e.what()));
    } catch (...) {
        Log::error(concat("unknown error in ", component.type().name, ".", what));
    }
}

void World::addSystem(std::shared_ptr<WorldSystem> system) { systems_.push_back(std::move(system)); }

void World::removeSystem(const WorldSystem* system) {
    std::erase_if(systems_, [&](const auto& s) { return s.get() == system; });
}

void World::frame(double realDeltaSeconds) {
    if (realDeltaSeconds < 0) realDeltaSeconds = 0;
    auto& t = time_;
    t.unscaledDeltaTime = static_cast<float>(realDeltaSeconds);
    // The clamp comes before the scale: a 0.5 s hitch gives 1/3 s at scale 1 and 2/3 s at scale 2,
    // while unscaledTime takes the full 0.5 s.
    t.deltaTime = std::min(t.unscaledDeltaTime, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += realDeltaSeconds;
    // Moves a fifth of the way to the new delta: from 0.020, a frame of 0.030 gives 0.022. The
    // first frame has nothing to blend with.
    t.smoothDeltaTime = t.frameCount == 0 ? t.deltaTime : t.smoothDeltaTime + (t.deltaTime - t.smoothDeltaTime) * 0.2f;
    ++t.frameCount;
    sequences_.setNow(t.time, t.frameCount);

    // The copy keeps these loops valid and their systems alive if one is added or removed during
    // the frame.
    const auto systems = systems_;
    for (auto& s : systems) s->input(*this);
    runFixedSteps();
    runUpdates();
    for (auto& s : systems) s->update(*this);
    sequences_.resumeReady();
    runDeferred();
    for (auto& s : systems) s->render(*this);
    sequences_.resumeEndOfFrame();
    for (auto& s : systems) s->endOfFrame(*this);
}

void World::collectEnabled(std::vector<Component*>& out) const {
    out.clear();
    forEachObject(false, [&](SceneObject& o) {
        for (auto& c : o.components())
            if (c->isActiveAndEnabled()) out.push_back(c.get());
        return true;
    });
}

void World::runFixedSteps() {
    auto& t = time_;
    fixedAccumulator_ += t.deltaTime;
    std::vector<Component*> list;
    // With a 0.02 s step and nothing carried over, a 0.05 s frame runs two steps and leaves 0.01
    // for later. The 1e-9 absorbs rounding, and a step of 0 runs nothing instead of looping
    // forever.
    while (fixedAccumulator_ + 1e-9 >= t.fixedDeltaTime && t.fixedDeltaTime > 0) {
        fixedAccumulator_ -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        collectEnabled(list);
        // Pending starts run later, in runUpdates(), so a component still waiting for its start is
        // skipped.
        for (Component* c : list)
            if (c->isActiveAndEnabled() && c->hasStarted()) guarded(*c, "fixedUpdate", [&] { c->fixedUpdate(); });
        for (auto& s : std::vector(systems_)) s->fixedStep(*this);
        t.inFixedStep = false;
    }
}

void World::runUpdates() {
    // Starts queued by other starts run in the same frame.
    for (int round = 0; round < kDeferredRounds && !pendingStarts_.empty(); ++round) {
        // Emptying the queue first lets starts queued by these starts collect for the next round;
        // after 16 rounds the rest wait for the next frame.
        const auto starts = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& weak : starts)
            if (auto c = weak.lock()) lifecycle_.apply(*c, Lifecycle::To::Started);
    }
    std::vector<Component*> list;
    collectEnabled(list);
    for (Component* c : list)
        if (c->isActiveAndEnabled() && c->hasStarted()) guarded(*c, "update", [&] { c->update(); });
    // Gathered again so that a started component enabled during update still gets its lateUpdate.
    collectEnabled(list);
    for (Component* c : list)
        if (c->isActiveAndEnabled() && c->hasStarted()) guarded(*c, "lateUpdate", [&] { c->lateUpdate(); });
}

void World::runDeferred() {
    for (int round = 0; round < kDeferredRounds; ++round) {
        bool worked = carryOutDestroys();
        // The call stands left of || so that it runs even when worked is already true.
        worked = carryOutUnloads() || worked;
        worked = carryOutLoads() || worked;
        if (!worked) break;
    }
    advanceBackgroundLoad();
}

} // namespace engine
