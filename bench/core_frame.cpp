// One frame of a busy scene: 5,000 objects, each with a component that updates every frame, and
// 1,000 timed sequences waiting. Goal: under 1 ms a frame. The world is the one every game gets,
// with the engine's standard systems (physics, tweens, UI); the CoreOnly runs take those out, to
// show what the core itself costs. Other variants show what the parts cost.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

constexpr int kObjects = 5000;
constexpr int kRoots = 50;  // 50 trees of a root and 99 children
constexpr double kFrame = 1.0 / 60;

class Spinner : public engine::Component {
public:
    float angle = 0;
    void update() override { angle += 90.0f * engine::Time::deltaTime(); }

    // Waits far beyond the run: suspended every frame, resumed never.
    engine::Sequence idle() {
        while (true) co_await engine::waitSeconds(3600);
    }
    // Resumes every frame.
    engine::Sequence ticking() {
        while (true) {
            angle += 1;
            co_await engine::nextFrame();
        }
    }
};

const engine::Registration<Spinner> spinnerRegistration("BenchSpinner", nullptr);

enum class Sequences { None, Waiting, ResumingEveryFrame };
enum class Systems { Standard, CoreOnly };

std::unique_ptr<engine::World> busyWorld(int sequences, Sequences kind, Systems systems = Systems::Standard) {
    engine::Log::setSink(nullptr);
    auto world = std::make_unique<engine::World>();
    if (systems == Systems::CoreOnly)
        while (auto* s = world->system<engine::WorldSystem>()) world->removeSystem(s);
    std::vector<Spinner*> spinners;
    for (int r = 0; r < kRoots; ++r) {
        engine::SceneObject& root = world->createObject("Root" + std::to_string(r));
        spinners.push_back(&root.addComponent<Spinner>());
        for (int c = 1; c < kObjects / kRoots; ++c)
            spinners.push_back(&world->createObject("Item" + std::to_string(c), &root).addComponent<Spinner>());
    }
    world->frame(kFrame);  // starts run
    for (int i = 0; i < sequences && kind != Sequences::None; ++i) {
        Spinner& s = *spinners[static_cast<std::size_t>(i) * spinners.size() / static_cast<std::size_t>(sequences)];
        s.startSequence(kind == Sequences::Waiting ? s.idle() : s.ticking());
    }
    world->frame(kFrame);
    return world;
}

void runFrames(benchmark::State& state, engine::World& world) {
    for (auto _ : state) world.frame(kFrame);
    state.counters["objects"] = kObjects;
    state.counters["sequences"] = static_cast<double>(world.sequences().count());
}

void BM_Frame_5000Updating_1000Waiting(benchmark::State& state) {
    auto world = busyWorld(1000, Sequences::Waiting);
    runFrames(state, *world);
}

void BM_Frame_5000Updating_1000Waiting_CoreOnly(benchmark::State& state) {
    auto world = busyWorld(1000, Sequences::Waiting, Systems::CoreOnly);
    runFrames(state, *world);
}

void BM_Frame_5000Updating_1000ResumingEveryFrame(benchmark::State& state) {
    auto world = busyWorld(1000, Sequences::ResumingEveryFrame);
    runFrames(state, *world);
}

void BM_Frame_5000Updating_NoSequences(benchmark::State& state) {
    auto world = busyWorld(0, Sequences::None);
    runFrames(state, *world);
}

} // namespace

BENCHMARK(BM_Frame_5000Updating_1000Waiting)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_5000Updating_1000Waiting_CoreOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_5000Updating_1000ResumingEveryFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_5000Updating_NoSequences)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
