// The UI's share of a frame on the scenes as they ship, headless at 1280x720 with real text
// pictures: the main menu for a logged-in pupil, and the lesson host on its first activity.
//   UiStages:   the UI's input stage (layout, then the dispatcher's hit test of the pointer, which
//               moves over the screen) and the frame's draw list (world, then UI layout and drawing)
//   UiStages_TreeChanges: the same with one panel switched on or off before each frame, so the
//               tree is never the same twice
//   WholeFrame: World::frame (every component's update, the sequences …) and the draw list
// The file builds against earlier engines too, so before and after can be run side by side.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "activities/host/LoadingDidatico.h"
#include "activities/host/UteisDidaticos.h"
#include "bench/support/AppStart.h"
#include "bench/support/RunStatics.h"
#include "bench/support/PupilFolder.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/media/AudioDevice.h"
#include "engine/media/DrawList.h"
#include "engine/media/FrameComposer.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/sdl/TtfTextRasterizer.h"
#include "engine/ui/UiSystem.h"
#include "shell/controleGeral.h"

namespace {

namespace fs = std::filesystem;

constexpr engine::Vec2 kScreen{1280, 720};

// The pupil "ana", logged in with one lesson and one AR activity done.
struct Pupil {
    bench::PupilFolder folder{"S|N|N|N|N|N|N|N|N|N", "N|S|N|N|N|N|N|N|N|N"};
    Pupil() {
        engine::PreferenceStore::current().setString("dados_aluno",
                                                     "7*N*Ana Souza*12*a*b*c*d*ana@escola.test*Meadow Steps Reader");
    }
};

void startOnce() {
    static const bool started = [] {
        bench::startLikeTheApp(kScreen);
        return true;
    }();
    (void)started;
}

// One shipped scene, opened and settled (its opening animations done).
struct OpenScene {
    Pupil pupil;
    engine::World world;
    engine::DrawList list;

    explicit OpenScene(const std::string& name) {
        bench::resetNavigationStatics();
        world.setSceneSource(std::make_shared<engine::SceneFileSource>());
        if (!world.openSceneNow(name)) {
            std::fprintf(stderr, "scene %s did not open\n", name.c_str());
            std::exit(1);
        }
        for (int i = 0; i < 5 * 60; ++i) frame();
    }
    void frame() {
        engine::InputFeed::beginFrame();
        world.frame(1.0 / 60);
        compose();
    }
    void compose() {
        list.clear();
        engine::FrameComposer::compose(world, list, kScreen);
    }
    // The pointer glides across the screen without pressing, so the hit test finds different
    // objects from frame to frame but nothing is tapped.
    void movePointer(int step) {
        const float x = float((step * 37) % int(kScreen.x));
        const float y = float((step * 23) % int(kScreen.y));
        engine::InputFeed::pointerMove({x, y});
    }
    void uiStages() {
        engine::InputFeed::beginFrame();
        world.system<engine::UiSystem>()->input(world);
        compose();
    }
    std::size_t objects() const {
        std::size_t n = 0;
        world.forEachObject(false, [&](engine::SceneObject&) { return ++n, true; });
        return n;
    }
};

const char* kScenes[] = {"menuPrincipal", "Didaticos"};

void counters(benchmark::State& state, const OpenScene& s) {
    state.counters["objects"] = double(s.objects());
    state.counters["commands"] = double(s.list.commands().size());
}

void BM_UiStages(benchmark::State& state) {
    startOnce();
    OpenScene s(kScenes[state.range(0)]);
    int step = 0;
    for (auto _ : state) {
        s.movePointer(++step);
        s.uiStages();
    }
    counters(state, s);
    state.SetLabel(kScenes[state.range(0)]);
}
BENCHMARK(BM_UiStages)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_UiStages_TreeChanges(benchmark::State& state) {
    startOnce();
    OpenScene s(kScenes[state.range(0)]);
    // The last child of the first canvas's first panel: switched off and on, frame by frame.
    engine::SceneObject* panel = nullptr;
    s.world.forEachObject(false, [&](engine::SceneObject& o) {
        if (o.rect() && o.parent() && o.parent()->parent() == nullptr && o.childCount() > 0) panel = o.child(o.childCount() - 1);
        return panel == nullptr;
    });
    if (!panel) state.SkipWithError("no panel");
    int step = 0;
    for (auto _ : state) {
        s.movePointer(++step);
        if (panel) panel->setActive(step % 2 == 0);
        s.uiStages();
    }
    if (panel) panel->setActive(true);
    counters(state, s);
    state.SetLabel(kScenes[state.range(0)]);
}
BENCHMARK(BM_UiStages_TreeChanges)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_WholeFrame(benchmark::State& state) {
    startOnce();
    OpenScene s(kScenes[state.range(0)]);
    int step = 0;
    for (auto _ : state) {
        s.movePointer(++step);
        s.frame();
    }
    counters(state, s);
    state.SetLabel(kScenes[state.range(0)]);
}
BENCHMARK(BM_WholeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
