// Loading a scene file of 2,000 objects with a few components each: read and parse, build (two
// passes: objects and values, then references) and open (awake and enable). Goal: under 20 ms.
// Separate runs time the parse alone and parse + build without opening. The same scene is written
// compact (/0, 1.0 MB) and indented one space a level (/1, 2.5 MB): the parse goes by the byte.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/SceneFileSource.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Generates a three-level scene in memory, writes it to a temporary content folder in two layouts,
// and times the engine reading it back to different depths. The component types are registered at
// static initialisation under the same type and field names the JSON builders write. item() feeds
// bigScene(), Content puts the result on disk at the first call of content(), and the benchmarks
// share that folder, picking the layout by their argument. Where a benchmark needs a world, its
// setup and teardown stay out of the timed span.
constexpr int kPanels = 40;
constexpr int kItemsPerPanel = 49;  // 1 canvas + 40 panels + 40 * 49 items = 2,001 objects

class Label : public engine::Component {
public:
    std::string text;
    int fontSize = 14;
    engine::Color colour{0, 0, 0, 1};
    engine::Vec2 padding{0};
};

class Counter : public engine::Component {
public:
    int total = 0;
    float step = 1;
    std::vector<int> marks;
    void add(int n) { total += n; }
};

// Holds values that refer to something else instead of plain data: next and label point into the
// scene, model names a template, and onTap calls an op on a target.
class Link : public engine::Component {
public:
    engine::ObjectRef next;
    engine::Ref<Label> label;
    engine::ObjectRef model;
    engine::Event onTap;
};

// These strings are the JSON keys, so renaming a type or field here needs the same change in
// item() and bigScene().
const engine::Registration<Label> labelRegistration("BenchLabel", [](engine::TypeBuilder<Label>& t) {
    t.field("text", &Label::text).field("fontSize", &Label::fontSize).field("colour", &Label::colour).field("padding", &Label::padding);
});
const engine::Registration<Counter> counterRegistration("BenchCounter", [](engine::TypeBuilder<Counter>& t) {
    t.field("total", &Counter::total).field("step", &Counter::step).field("marks", &Counter::marks);
    // item() binds onTap to this name with arg 1, which fits the single int that add takes.
    t.op("Add", &Counter::add);
});
const engine::Registration<Link> linkRegistration("BenchLink", [](engine::TypeBuilder<Link>& t) {
    t.field("next", &Link::next).field("label", &Link::label).field("model", &Link::model).field("onTap", &Link::onTap);
});

json rect(float x, float y) {
    return {{"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.5, 0.5}}, {"pivot", {0.5, 0.5}},
            {"anchoredPosition", {x, y}}, {"sizeDelta", {96, 96}}};
}

// Builds one object with three components, so the 1,960 items bring 5,880. For i = 48 the next
// index is (48 + 1) % 49 = 0; for lower ones the target stands later in the file, so its path
// cannot be resolved while objects are still being made in file order.
json item(int panel, int i) {
    const std::string path = "Canvas/Panel" + std::to_string(panel) + "/Item";
    // Each item points forward at the next one in its panel (the last at the first).
    const std::string next = path + std::to_string((i + 1) % kItemsPerPanel);
    json components = json::array();
    components.push_back({{"type", "BenchLabel"},
                          {"fields", {{"text", "Item " + std::to_string(i)}, {"fontSize", 24}, {"colour", "#336699FF"},
                                      {"padding", {4, 4}}}}});
    components.push_back({{"type", "BenchCounter"}, {"fields", {{"total", i}, {"step", 0.5}, {"marks", {1, 2, 3}}}}});
    const json ref = {{"ref", next}};
    // One ref serves as object, as label and as event target. That works because the items carry
    // both a BenchLabel and a BenchCounter.
    const json binding = {{"target", ref}, {"component", "BenchCounter"}, {"op", "Add"}, {"arg", 1}};
    // json::array is spelled out because braces around a single json value may be taken as a copy
    // of it, not as an array of one.
    const json link = {{"next", ref}, {"label", ref}, {"onTap", json::array({binding})}};
    components.push_back({{"type", "BenchLink"}, {"fields", link}});
    // Integer division lays out seven items to a row: i = 8 gives x = 100, y = 100, and i = 48
    // gives 600, 600.
    return {{"name", "Item" + std::to_string(i)}, {"rect", rect(float(i % 7) * 100, float(i / 7) * 100)},
            {"components", components}};
}

json bigScene() {
    json panels = json::array();
    for (int p = 0; p < kPanels; ++p) {
        json items = json::array();
        for (int i = 0; i < kItemsPerPanel; ++i) items.push_back(item(p, i));
        panels.push_back({{"name", "Panel" + std::to_string(p)}, {"rect", rect(0, 0)},
                          {"components", json::array({{{"type", "BenchCounter"}}})}, {"children", items}});
    }
    // The template name must match the Card.json that Content writes.
    json canvas = {{"name", "Canvas"},
                   {"rect", rect(0, 0)},
                   {"components", json::array({{{"type", "BenchLink"}, {"fields", {{"model", {{"template", "Card"}}}}}}})},
                   {"children", panels}};
    return {{"objects", json::array({canvas})}};
}

// The generated content folder, removed at exit.
struct Content {
    fs::path folder;
    Content() {
        // mkdtemp overwrites the six X's in place, so it needs a writable string, and the folder
        // is known only after the call.
        std::string pattern = (fs::temp_directory_path() / "meadow-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        fs::create_directories(folder / "scenes");
        fs::create_directories(folder / "templates");
        const json scene = bigScene();
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before a benchmark opens it.
        std::ofstream(folder / "scenes" / "Compact.json") << scene.dump();
        std::ofstream(folder / "scenes" / "Indented.json") << scene.dump(1);
        std::ofstream(folder / "scenes" / "build.json") << R"({"scenes": ["Compact", "Indented"]})";
        std::ofstream(folder / "templates" / "Card.json")
            << R"({"template": "Card", "root": {"name": "Card", "components": [{"type": "BenchCounter"}]}})";
    }
    ~Content() {
        // With an error code remove_all reports a failure instead of throwing, and an exception
        // leaving a destructor would end the process.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

// The folder is made on first use and removed when statics are destroyed. The benchmarks first
// call this before their loop or under a pause, so writing the files is not timed.
const Content& content() {
    static const Content c;
    return c;
}

std::string sceneName(const benchmark::State& state) { return state.range(0) == 0 ? "Compact" : "Indented"; }

void fileCounters(benchmark::State& state) {
    state.counters["objects"] = 1 + kPanels + kPanels * kItemsPerPanel;
    state.counters["fileKiB"] =
        static_cast<double>(fs::file_size(content().folder / "scenes" / (sceneName(state) + ".json"))) / 1024;
}

void BM_SceneLoad_ParseOnly(benchmark::State& state) {
    engine::Log::setSink(nullptr);
    const fs::path file = content().folder / "scenes" / (sceneName(state) + ".json");
    for (auto _ : state) {
        // Freeing the parsed document at the end of the loop body counts towards the time as well.
        engine::LoadErrors errors(file.string());
        auto document = engine::readJsonFile(file, errors);
        if (!document) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(document);
    }
    fileCounters(state);
}

void BM_SceneLoad_ParseAndBuild(benchmark::State& state) {
    engine::Log::setSink(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        // A new source per iteration keeps templates cached by an earlier build from shortening
        // this one.
        auto source = std::make_shared<engine::SceneFileSource>(content().folder);
        auto scene = std::make_unique<engine::Scene>(sceneName(state));
        state.ResumeTiming();
        if (auto built = source->build(sceneName(state), *scene); !built) state.SkipWithError(built.error().c_str());
        // Without these resets the scene and the world would be destroyed at the end of the body,
        // after timing has resumed. The scene goes first, while the world still exists.
        state.PauseTiming();
        scene.reset();
        world.reset();
        state.ResumeTiming();
    }
    fileCounters(state);
}

void BM_SceneLoad_ParseBuildAndOpen(benchmark::State& state) {
    engine::Log::setSink(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        auto source = std::make_shared<engine::SceneFileSource>(content().folder);
        world->setSceneSource(source);
        state.ResumeTiming();
        if (!world->openSceneNow(sceneName(state))) state.SkipWithError("scene did not open");
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    fileCounters(state);
}

// For comparison: a deep copy of the built scene's tree (what reopening a cached scene would cost).
void BM_SceneLoad_CopyOfTheBuiltTree(benchmark::State& state) {
    engine::Log::setSink(nullptr);
    auto world = std::make_unique<engine::World>();
    world->setSceneSource(std::make_shared<engine::SceneFileSource>(content().folder));
    if (!world->openSceneNow(sceneName(state))) state.SkipWithError("scene did not open");
    engine::SceneObject* canvas = world->find("Canvas");
    for (auto _ : state) {
        engine::SceneObject& copy = world->instantiate(*canvas);
        // Removing the copy and running a frame are untimed, and they keep copies from piling up
        // across iterations.
        state.PauseTiming();
        world->destroy(copy);
        world->frame(1.0 / 60);
        state.ResumeTiming();
    }
    fileCounters(state);
}

} // namespace

BENCHMARK(BM_SceneLoad_ParseOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneLoad_ParseAndBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneLoad_ParseBuildAndOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// One layout is enough here: both files describe the same tree, and the text is no longer involved
// once it is open.
BENCHMARK(BM_SceneLoad_CopyOfTheBuiltTree)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
