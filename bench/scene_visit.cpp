// Opening the shipped scenes as the app does, to the first frame drawn: the headless front end at
// 1280x720 (software renderer, the virtual clock of scripts and tests), a logged-in pupil, each
// scene asked for with World::loadScene and frames run on a 60 Hz beat until one is drawn and
// presented.
//   first visit: a fresh world, scene source and resource cache (one empty frame drawn, so the
//                visit is not the app's very first frame), so the visit pays the parse, the build
//                (templates included), the pictures' headers and the decoding of what the first
//                frame shows;
//   cached visit: the same scene again after the next one of the list: templates are cached, and
//                what the scene between shares with it is still held.
// Where a visit goes: the frame's part before the load, parse + build (the scene source), opening
// (awake, enable), the render phase of that frame (compose, and drawing or not), and the frames
// after it until one is drawn (large pictures still decoding are not waited for in a frame).
// The anchor, run after each first visit: the scene's file and the templates its build read,
// loaded and parsed by simdjson alone, plus the pictures its first frame drew, decoded at the same
// scale on as many threads as the engine's workers.
// Last, the start of the app's road (Abertura, videoAbertura, videoPreMenu, menuPrincipal) says
// for each scene whether the lead-in picture FundoAbertura is the one decoded before.
//
//   bench_scene_visit [ROUNDS]        (default 5)
#include <simdjson.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "activities/host/LoadingDidatico.h"
#include "activities/host/UteisDidaticos.h"
#include "bench/support/RunStatics.h"
#include "bench/support/FrameRounds.h"
#include "bench/support/PupilFolder.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/Png.h"
#include "engine/media/Texture.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Resources.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/sdl/FrontEnd.h"
#include "engine/ui/RawImage.h"
#include "shell/controleGeral.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Frames start on a 60 Hz beat once a load is asked for, as the app's offscreen loop keeps to real
// time: a frame left undrawn while its pictures decode costs the wait for the next one.
constexpr auto kFrame = std::chrono::microseconds(16667);

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

const std::vector<std::string> kScenes = {"menuPrincipal",  "MenuDidaticos",  "Didaticos",      "Pintar",
                                          "PixelGame",      "Game2_RA_SemRA", "Game6_RA_SemRA", "Game10_RA_SemRA"};

// The scene source the app uses, timing each build (parse, both passes, templates, headers).
class TimedSource final : public engine::SceneSource {
public:
    explicit TimedSource(std::shared_ptr<engine::SceneFileSource> files) : files_(std::move(files)) {}
    bool has(const std::string& name) const override { return files_->has(name); }
    engine::Result<> build(const std::string& name, engine::Scene& scene) override {
        buildStart = Clock::now();
        auto result = files_->build(name, scene);
        buildEnd = Clock::now();
        return result;
    }
    std::string firstScene() const override { return files_->firstScene(); }
    engine::Result<engine::SceneObject*> templateRoot(const std::string& name) override {
        return files_->templateRoot(name);
    }
    engine::SceneFileSource& files() { return *files_; }

    Clock::time_point buildStart, buildEnd;

private:
    std::shared_ptr<engine::SceneFileSource> files_;
};

// Stamps the frame's phases: added before the front end's render system, so its render comes first.
class Stamps final : public engine::WorldSystem {
public:
    void render(engine::World&) override { renderStart = Clock::now(); }
    void sceneOpened(engine::World&, engine::Scene&) override { opened = Clock::now(); }
    void sceneFailed(engine::World&, const std::string& scene, const engine::Failure& why) override {
        std::fprintf(stderr, "%s did not open: %s\n", scene.c_str(), why.reason.c_str());
        std::exit(1);
    }
    Clock::time_point renderStart, opened;
};

struct Visit {
    double total = 0;      // the request to the end of the first frame drawn
    double beforeLoad = 0; // the frame's input, updates and sequences of the scene before
    double build = 0;      // parse + build
    double open = 0;       // build's end to opened
    double render = 0;     // the load frame's render phase and end of frame
    double after = 0;      // the frames after the load frame until one is drawn
    int frames = 0;
};

// What the first frame drew: the pictures (file, decoded scale) and the files the build parsed.
struct Drawn {
    std::vector<std::pair<fs::path, double>> pictures;
    std::vector<fs::path> files;
};

unsigned workerThreads() {
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    return std::min(cores - 1, 4u);
}

double anchor(const Drawn& d) {
    const auto t0 = Clock::now();
    simdjson::dom::parser parser;
    for (const auto& f : d.files) {
        auto text = simdjson::padded_string::load(f.string());
        if (text.error() || parser.parse(text.value()).error()) std::abort();
    }
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < workerThreads(); ++i)
        threads.emplace_back([&] {
            for (std::size_t k; (k = next++) < d.pictures.size();) {
                const auto& [file, scale] = d.pictures[k];
                if (!(scale < 1 ? engine::Png::decodeFileAtScale(file, scale) : engine::Png::decodeFile(file))) std::abort();
            }
        });
    for (auto& t : threads) t.join();
    return ms(Clock::now() - t0);
}

struct App {
    bench::PupilFolder pupil{"S|N|N|N|N|N|N|N|N|N", "N|S|N|N|N|N|N|N|N|N"};
    std::unique_ptr<engine::FrontEnd> front;
    std::unique_ptr<engine::World> world;
    std::shared_ptr<TimedSource> source;
    std::shared_ptr<Stamps> stamps;

    App() {
        engine::PreferenceStore::current().setString("dados_aluno",
                                                     "7*N*Ana Souza*12*a*b*c*d*ana@escola.test*Meadow Steps Reader");
        engine::FrontEndOptions options;
        options.headless = true;
        auto created = engine::FrontEnd::create(options);
        if (!created) {
            std::fprintf(stderr, "no front end: %s\n", created.error().c_str());
            std::exit(1);
        }
        front = std::move(created).value();
    }
    // A new world on a new scene source and an empty resource cache: nothing is cached. Its
    // first frame, empty, is drawn, as the app's very first frame waits for every picture.
    void fresh() {
        world.reset();
        engine::Resources::clearCache();
        world = std::make_unique<engine::World>();
        source = std::make_shared<TimedSource>(std::make_shared<engine::SceneFileSource>());
        world->setSceneSource(source);
        stamps = std::make_shared<Stamps>();
        world->addSystem(stamps);
        front->attach(*world);
        front->runFrame(*world);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) front->runFrame(*world);
    }
    Visit visit(const std::string& name) {
        bench::resetNavigationStatics();
        Visit v;
        const auto presented = front->framesPresented();
        world->loadScene(name);
        const auto t0 = Clock::now();
        front->runFrame(*world);
        const auto loadFrameEnd = Clock::now();
        const auto loadFrameRender = stamps->renderStart;
        v.frames = 1;
        while (front->framesPresented() == presented) {
            if (++v.frames > 600) {
                std::fprintf(stderr, "%s: no frame drawn in 10 s\n", name.c_str());
                std::exit(1);
            }
            std::this_thread::sleep_until(t0 + kFrame * (v.frames - 1));
            front->runFrame(*world);
        }
        const auto end = Clock::now();
        if (world->activeSceneName() != name) {
            std::fprintf(stderr, "%s did not open (%s is active)\n", name.c_str(), world->activeSceneName().c_str());
            std::exit(1);
        }
        v.total = ms(end - t0);
        v.beforeLoad = ms(source->buildStart - t0);
        v.build = ms(source->buildEnd - source->buildStart);
        v.open = ms(stamps->opened - source->buildEnd);
        v.render = ms(loadFrameEnd - loadFrameRender);
        v.after = ms(end - loadFrameEnd);
        return v;
    }
    Drawn drawn(const std::string& name) const {
        Drawn d;
        std::set<const engine::Texture*> seen;
        for (const auto& c : front->lastDrawList().commands()) {
            const engine::Texture* t = c.texture.get();
            if (!t || t->resourcePath().empty() || !seen.insert(t).second) continue;
            d.pictures.emplace_back(engine::Resources::root() / (t->resourcePath() + ".png"), t->decodedScale());
        }
        d.files.push_back(source->files().sceneFile(name));
        for (const auto& t : cachedTemplates()) d.files.push_back(source->files().templateFile(t));
        return d;
    }
    std::set<std::string> cachedTemplates() const {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(source->files().contentFolder() / "templates"))
            if (source->files().hasCachedTemplate(e.path().stem().string())) out.insert(e.path().stem().string());
        return out;
    }
    const engine::Texture* drawnPicture(const std::string& resourcePath) const {
        for (const auto& c : front->lastDrawList().commands())
            if (c.texture && c.texture->resourcePath() == resourcePath) return c.texture.get();
        return nullptr;
    }
};

struct Figures {
    std::vector<double> total, beforeLoad, build, open, render, after, frames;
    void add(const Visit& v) {
        total.push_back(v.total);
        beforeLoad.push_back(v.beforeLoad);
        build.push_back(v.build);
        open.push_back(v.open);
        render.push_back(v.render);
        after.push_back(v.after);
        frames.push_back(v.frames);
    }
};

std::string range(const std::vector<double>& v) {
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    char s[64];
    std::snprintf(s, sizeof s, "%.1f (%.1f–%.1f)", bench::median(v), *lo, *hi);
    return s;
}

void printTable(const char* title, const std::map<std::string, Figures>& figures,
                const std::map<std::string, std::vector<double>>* anchors) {
    std::printf("\n%s: medians in ms (range over the rounds)\n", title);
    std::printf("| scene | to the first frame drawn | of which: before the load | parse + build | open | render phase | later frames (n) |%s\n",
                anchors ? " anchor (first visit's work) | / anchor |" : "");
    std::printf("|---|---|---|---|---|---|---|%s\n", anchors ? "---|---|" : "");
    for (const auto& name : kScenes) {
        const Figures& f = figures.at(name);
        std::printf("| %s | %s | %.1f | %.1f | %.1f | %.1f | %.1f (%.0f) |", name.c_str(), range(f.total).c_str(),
                    bench::median(f.beforeLoad), bench::median(f.build), bench::median(f.open), bench::median(f.render),
                    bench::median(f.after), bench::median(f.frames) - 1);
        if (anchors) {
            const auto& a = anchors->at(name);
            std::printf(" %s | %.2f |", range(a).c_str(), bench::median(f.total) / bench::median(a));
        }
        std::printf("\n");
    }
}

// The lead-in picture as the open scenes hold it (RawImage), or nullptr.
std::shared_ptr<engine::Texture> leadInPicture(engine::World& world) {
    for (auto* image : world.findObjectsOfType<engine::RawImage>(true))
        if (image->texture.value && image->texture.value->resourcePath() == "Imagens/FundoAbertura") return image->texture.value;
    return nullptr;
}

// Along the start of the road (the opening, its movie, the main menu, the lesson menu, the
// lesson): whether each scene holds FundoAbertura, and whether it is the picture the last scene
// that held it had, or one read (and, once drawn, decoded) again. In the main menu, frames run up
// to 4 s on the 60 Hz beat until it is first drawn.
void leadIn(App& app) {
    app.fresh();
    std::printf("\nthe road's start: FundoAbertura in each scene\n");
    std::printf("| scene | holds it | the picture of the last scene that held it | drawn in the first frame | to the first frame drawn |\n"
                "|---|---|---|---|---|\n");
    std::weak_ptr<engine::Texture> last;
    bool seen = false;
    for (const std::string name : {"Abertura", "videoAbertura", "menuPrincipal", "MenuDidaticos", "Didaticos"}) {
        const Visit v = app.visit(name);
        const auto now = leadInPicture(*app.world);
        const char* same = !now ? "-" : !seen ? "(first)" : last.lock() == now ? "yes" : "no: read again";
        const bool drawn = app.drawnPicture("Imagens/FundoAbertura") != nullptr;
        std::printf("| %s | %s | %s | %s | %.1f |\n", name.c_str(), now ? "yes" : "no", same, drawn ? "yes" : "no", v.total);
        if (name == "menuPrincipal" && now) {
            int firstDrawn = -1;
            const auto t0 = Clock::now();
            for (int f = 0; f < 240 && firstDrawn < 0; ++f) {
                std::this_thread::sleep_until(t0 + kFrame * f);
                app.front->runFrame(*app.world);
                if (now->rendererCache().handle) firstDrawn = f;
            }
            std::printf("| (menuPrincipal, 4 s on) | | | %s | |\n",
                        firstDrawn < 0 ? "not drawn" : firstDrawn == 0 ? "its pixels are in" : "drawn later");
        }
        if (now) {
            last = now;
            seen = true;
        }
        app.frames(30);
    }
    const auto file = engine::Resources::root() / "Imagens/FundoAbertura.png";
    const double scale = engine::Texture::shownScale();
    std::vector<double> decodes;
    for (int r = 0; r < 5; ++r) {
        const auto t0 = Clock::now();
        if (!engine::Png::decodeFileAtScale(file, scale)) std::abort();
        decodes.push_back(ms(Clock::now() - t0));
    }
    std::printf("FundoAbertura decoded at %.2f of its sides: %s ms\n", scale, range(decodes).c_str());
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    engine::Log::setSink(nullptr);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    App app;

    std::map<std::string, Figures> first, cached;
    std::map<std::string, std::vector<double>> anchors;
    for (int r = 0; r < rounds; ++r)
        for (std::size_t i = 0; i < kScenes.size(); ++i) {
            const std::string& name = kScenes[i];
            app.fresh();
            first[name].add(app.visit(name));
            anchors[name].push_back(anchor(app.drawn(name)));
            app.frames(30);
            app.visit(kScenes[(i + 1) % kScenes.size()]);
            app.frames(30);
            cached[name].add(app.visit(name));
            app.frames(30);
        }
    std::printf("scenes at 1280x720, headless front end, %d rounds, %u worker threads\n", rounds, workerThreads());
    printTable("first visit", first, &anchors);
    printTable("cached visit (after the next scene of the list)", cached, &anchors);
    leadIn(app);
    app.world.reset();
    return 0;
}
