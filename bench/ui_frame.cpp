// One 1920x1080 UI frame in the software renderer: 500 textured quads (64x64 pictures, a few
// distinct ones) and 100 texts (pre-rendered text pictures, tinted), drawn through SdlRenderer
// from a DrawList, beside a bare SDL2 loop drawing the same textures at the same places with
// SDL_RenderCopy. The ratio of the two is printed at the end (goal: at most 1.2).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/media/DrawList.h"
#include "bench/support/FrameRounds.h"
#include "engine/sdl/SdlDisplay.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/TtfTextRasterizer.h"

namespace {

// Draws one fixed frame in two ways on the same SDL renderer and compares the times. scene()
// builds the shared state once, on first use: textures, placements, two draw lists and the bare
// loop's own SDL textures. The benchmarks then only replay it, so both ways draw the same pixels
// at the same places in the same order, apart from the grouped variant, which reorders the quads.
// RatioReporter collects the times while the benchmarks run, and main reads them afterwards by
// name.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kQuads = 500;
constexpr int kTexts = 100;
constexpr int kDistinctPictures = 8;
constexpr int kPictureSide = 64;

// Where each thing goes and what it looks like, shared by both loops.
struct Placement {
    int picture;     // index into pictures or texts
    SDL_Rect target; // top-left, as SDL_RenderCopy takes it
    SDL_Color tint;
};

// A linear congruential generator that relies on unsigned wrap-around at 32 bits. The low bits of
// such a generator repeat after short periods, so the lowest eight are dropped and the result is
// below 2^24.
std::uint32_t nextRandom(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// A soft-edged disc in one colour per picture: transparency everywhere, as UI icons have.
engine::Image picture(int index) {
    // Index 7 gives red 60 + 175 = 235 and green 200 - 140 = 60. An index of 8 would give red 260,
    // which wraps to 4 in eight bits, so raising kDistinctPictures needs new factors.
    engine::Image image(kPictureSide, kPictureSide);
    const std::uint8_t r = static_cast<std::uint8_t>(60 + 25 * index);
    const std::uint8_t g = static_cast<std::uint8_t>(200 - 20 * index);
    // The centre lies between pixels, at 31.5 for a side of 64, which keeps the disc symmetric.
    const float c = (kPictureSide - 1) / 2.0f;
    for (int y = 0; y < kPictureSide; ++y)
        for (int x = 0; x < kPictureSide; ++x) {
            const float d = std::hypot(float(x) - c, float(y) - c);
            // Alpha falls from full to none over the outer four pixels: a distance of 27.5 gives
            // 1, 29.5 gives 0.5 (stored as 127), and the corners, about 44.5 away, are clamped to
            // 0.
            const float a = std::clamp((c - d) / 4.0f, 0.0f, 1.0f);
            image.setPixel(x, y, {r, g, 120, static_cast<std::uint8_t>(a * 255)});
        }
    return image;
}

struct Scene {
    std::unique_ptr<engine::SdlDisplay> display;
    std::unique_ptr<engine::SdlRenderer> renderer;
    std::vector<std::shared_ptr<engine::Texture>> pictures;
    std::vector<std::shared_ptr<engine::Texture>> texts;
    std::vector<Placement> quads;
    std::vector<Placement> labels;
    engine::DrawList list;
    engine::DrawList grouped;  // the same frame with quads of one picture next to each other
    // The bare loop's own SDL textures, made the way a plain SDL program makes them.
    std::vector<SDL_Texture*> barePictures;
    std::vector<SDL_Texture*> bareTexts;
};

SDL_Texture* bareTexture(SDL_Renderer* renderer, const engine::Image& image) {
    // The surface borrows the image's pixels without copying them, hence the stride and the
    // const_cast. The image must stay alive until the texture has been created from the surface;
    // after that neither is needed by the texture.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.bytes().data()),
                                                              image.width(), image.height(), 32,
                                                              static_cast<int>(image.stride()), SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(surface);
    return texture;
}

void addPlacement(engine::DrawList& list, const std::shared_ptr<engine::Texture>& texture, const Placement& p) {
    // The draw list is bottom-left; the placement is SDL's top-left.
    const float x0 = float(p.target.x);
    const float x1 = float(p.target.x + p.target.w);
    // A 64-pixel target at SDL y = 0 spans 1016 to 1080 here. The corners then run bottom-left,
    // top-left, top-right, bottom-right.
    const float y0 = float(kHeight - (p.target.y + p.target.h));
    const float y1 = float(kHeight - p.target.y);
    const engine::Vec2 corners[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    const engine::Color tint{p.tint.r / 255.0f, p.tint.g / 255.0f, p.tint.b / 255.0f, p.tint.a / 255.0f};
    list.addQuad(texture, corners, tint);
}

Scene& scene() {
    // The lambda runs once and the object is kept until the process ends, so the textures outlive
    // every benchmark. The first benchmark to run calls it before its timed loop.
    static Scene* made = [] {
        auto* s = new Scene();
        engine::Log::setSink(nullptr);
        // The display comes first because the renderer is built on its SDL_Renderer, which the
        // bare loop uses too.
        s->display = bench::openOffscreen(kWidth, kHeight);
        s->renderer = std::make_unique<engine::SdlRenderer>(s->display->renderer());
        auto text = engine::TtfTextRasterizer::create();
        if (!text) {
            std::fprintf(stderr, "no fonts\n");
            std::exit(1);
        }
        for (int i = 0; i < kDistinctPictures; ++i)
            s->pictures.push_back(engine::Texture::fromImage(picture(i), "picture" + std::to_string(i)));
        const char* words[] = {"Configurações", "Lição", "Números", "Cores",
                               "Animais",       "Família", "Sair",  "Jogar"};
        for (int i = 0; i < kTexts; ++i) {
            // The number makes the hundred strings distinct, so each label has its own texture.
            const std::string label = std::string(words[i % 8]) + " " + std::to_string(i + 1);
            s->texts.push_back(text->render({label, 20 + (i % 4) * 4, i % 3 == 0}));
        }

        // A fixed seed gives the same layout in each run, which keeps results comparable.
        std::uint32_t seed = 12345;
        for (int i = 0; i < kQuads; ++i) {
            // Taking the remainder by the screen size less the picture's side keeps the quad fully
            // on screen: x is at most 1855 and y at most 1015.
            const int x = int(nextRandom(seed) % (kWidth - kPictureSide));
            const int y = int(nextRandom(seed) % (kHeight - kPictureSide));
            // The picture changes with every quad, so no two neighbours in the list share a
            // texture.
            s->quads.push_back({i % kDistinctPictures, {x, y, kPictureSide, kPictureSide}, {255, 255, 255, 255}});
        }
        for (int i = 0; i < kTexts; ++i) {
            const auto& t = s->texts[std::size_t(i)];
            // This needs a text smaller than the screen in both directions, or the divisor would
            // not be positive.
            const int x = int(nextRandom(seed) % (kWidth - t->width()));
            const int y = int(nextRandom(seed) % (kHeight - t->height()));
            // The shade stays below 200, so blue stays at 56 or more; a shade of 50 gives the tint
            // 50, 40, 205.
            const auto shade = static_cast<Uint8>(nextRandom(seed) % 200);
            s->labels.push_back({i, {x, y, t->width(), t->height()}, {shade, 40, Uint8(255 - shade), 255}});
        }

        s->list.setClearColor({0.9f, 0.95f, 1.0f, 1.0f});
        for (const auto& q : s->quads) addPlacement(s->list, s->pictures[std::size_t(q.picture)], q);
        for (const auto& l : s->labels) addPlacement(s->list, s->texts[std::size_t(l.picture)], l);
        s->grouped.setClearColor(s->list.clearColor());
        // Going through the quads once per picture turns 500 texture changes into eight runs of 62
        // or 63 quads. The labels still follow one by one, and the quads overlap in a different
        // order than in list.
        for (int p = 0; p < kDistinctPictures; ++p)
            for (const auto& q : s->quads)
                if (q.picture == p) addPlacement(s->grouped, s->pictures[std::size_t(p)], q);
        for (const auto& l : s->labels) addPlacement(s->grouped, s->texts[std::size_t(l.picture)], l);

        SDL_Renderer* r = s->display->renderer();
        for (const auto& p : s->pictures) s->barePictures.push_back(bareTexture(r, p->image()));
        for (const auto& t : s->texts) s->bareTexts.push_back(bareTexture(r, t->image()));
        return s;
    }();
    return *made;
}

void BM_SdlRendererFrame(benchmark::State& state) {
    Scene& s = scene();
    SDL_Renderer* r = s.display->renderer();
    for (auto _ : state) {
        s.renderer->draw(s.list);
        SDL_RenderPresent(r);
    }
    // The same list is drawn in each iteration, so the last frame's count stands for them all.
    state.counters["geometry_calls"] = s.renderer->lastStats().geometryCalls;
}
BENCHMARK(BM_SdlRendererFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Runs of one texture go to SDL in one call each.
void BM_SdlRendererFrameGrouped(benchmark::State& state) {
    Scene& s = scene();
    SDL_Renderer* r = s.display->renderer();
    for (auto _ : state) {
        s.renderer->draw(s.grouped);
        SDL_RenderPresent(r);
    }
    state.counters["geometry_calls"] = s.renderer->lastStats().geometryCalls;
}
BENCHMARK(BM_SdlRendererFrameGrouped)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BareSdlFrame(benchmark::State& state) {
    Scene& s = scene();
    SDL_Renderer* r = s.display->renderer();
    for (auto _ : state) {
        // The same background as the draw list's clear colour in bytes: 0.9 * 255 is about 230 and
        // 0.95 * 255 about 242.
        SDL_SetRenderDrawColor(r, 230, 242, 255, 255);
        SDL_RenderClear(r);
        for (const auto& q : s.quads) SDL_RenderCopy(r, s.barePictures[std::size_t(q.picture)], nullptr, &q.target);
        for (const auto& l : s.labels) {
            SDL_Texture* t = s.bareTexts[std::size_t(l.picture)];
            // The colour mod stays on a texture until it is changed. The quads are white and keep
            // the default, and the labels are opaque, so no alpha mod is needed.
            SDL_SetTextureColorMod(t, l.tint.r, l.tint.g, l.tint.b);
            SDL_RenderCopy(r, t, nullptr, &l.target);
        }
        SDL_RenderPresent(r);
    }
}
BENCHMARK(BM_BareSdlFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Remembers each benchmark's time per iteration so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // The accumulated time is in seconds over all iterations. Runs without iterations are left
        // out, which also avoids a division by zero, and a repeated name keeps its latest value.
        for (const Run& run : runs)
            if (run.iterations > 0) seconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
        // The base class prints the usual console table; without this call the results would not
        // be shown.
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // MinTime(2.0) becomes part of the benchmark's name, so changing it there means changing both
    // keys here. If a filter leaves one of the two out, its key is not found and no ratio is
    // printed.
    auto ours = reporter.seconds.find("BM_SdlRendererFrame/min_time:2.000");
    auto bare = reporter.seconds.find("BM_BareSdlFrame/min_time:2.000");
    if (ours != reporter.seconds.end() && bare != reporter.seconds.end())
        std::printf("SdlRenderer %.3f ms, bare SDL %.3f ms, ratio %.3f (goal <= 1.2)\n", ours->second * 1e3,
                    bare->second * 1e3, ours->second / bare->second);
    benchmark::Shutdown();
    return 0;
}
