// The UI frame from a real UI tree against a bare SDL2 loop drawing the same: the main menu, the
// lesson menu, the lesson host on its first activity, the painting screen with a picture painted
// (pencil strokes, water colour, a stamp, the eraser) and the selfie screen on the stand-in camera
// with two stickers, as they ship (a logged-in pupil), each opened headless at 1280x720 with real
// text pictures and settled 5 s, in SDL's software renderer on an offscreen surface (as offscreen
// runs draw).
//   engine: the UI's input stage (layout, the dispatcher's hit test), the frame's draw list
//           (FrameComposer: world, then UI layout and drawing), the drop of what an opaque
//           full-screen picture hides, SdlRenderer's drawing (uploads are done once before) and
//           SDL_RenderPresent, all with the app's settings for large blocks of memory;
//   bare:   a plain SDL2 program with glibc's own settings drawing the same pictures and texts at the same places: its own
//           static textures in the renderer's native ARGB8888, made once from the same pixels;
//           each axis-aligned quad one SDL_RenderCopyF (with colour and alpha mod, or copied
//           straight when the picture is opaque, untinted and unmirrored;
//           SDL_RenderCopyExF where the picture is mirrored), each plain one SDL_RenderFillRectF,
//           anything else (rounded shapes, strokes) SDL_RenderGeometry; then SDL_RenderPresent.
// Both draw every frame: neither skips a frame that is the same as the last one. Rounds of the
// two interleave; the program prints medians, ranges and the ratio of each round's pair, and a
// hash of the engine's frame, so builds can be checked to draw the same pixels.
//
//   bench_ui_tree_frame [ROUNDS] [FRAMES] [SCENE ...] [--shots DIR]
//       (default 30 rounds of 20 frames, every scene; --shots writes each engine frame as a PNG)
#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "activities/host/LoadingDidatico.h"
#include "activities/host/UteisDidaticos.h"
#include "bench/support/AppStart.h"
#include "bench/support/FrameRounds.h"
#include "bench/support/PupilFolder.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/media/DrawList.h"
#include "engine/media/FrameComposer.h"
#include "engine/media/HiddenDraws.h"
#include "engine/media/Png.h"
#include "engine/media/Texture.h"
#include "engine/platform/CameraChoice.h"
#include "engine/platform/MemoryReturn.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Resources.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlScratchMemory.h"
#include "engine/ui/UiSystem.h"
#include "shell/controleGeral.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr engine::Vec2 kScreen{kWidth, kHeight};

Uint8 channel(float c) { return static_cast<Uint8>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_BlendMode sdlBlend(engine::BlendMode b) {
    switch (b) {
    case engine::BlendMode::Add: return SDL_BLENDMODE_ADD;
    case engine::BlendMode::Multiply: return SDL_BLENDMODE_MUL;
    case engine::BlendMode::Opaque: return SDL_BLENDMODE_NONE;
    case engine::BlendMode::Blend: break;
    }
    return SDL_BLENDMODE_BLEND;
}

// One call of the bare loop.
struct BareDraw {
    enum Kind { Copy, Fill, Geometry } kind = Copy;
    SDL_Texture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_Rect source{};
    SDL_FRect target{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{255, 255, 255, 255};
    bool clipped = false;
    SDL_Rect clip{};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

struct Bare {
    SDL_Renderer* renderer = nullptr;
    SDL_Color clear{0, 0, 0, 255};
    std::map<const engine::Texture*, SDL_Texture*> textures;
    std::vector<BareDraw> draws;
    int copies = 0, fills = 0, geometry = 0;

    ~Bare() {
        for (auto& [_, t] : textures) SDL_DestroyTexture(t);
    }

    SDL_Texture* texture(const engine::Texture& t) {
        auto& made = textures[&t];
        if (made) return made;
        const engine::Image& image = t.image();
        made = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image.width(), image.height());
        std::vector<Uint32> argb(std::size_t(image.width()) * std::size_t(image.height()));
        SDL_ConvertPixels(image.width(), image.height(), SDL_PIXELFORMAT_RGBA32, image.bytes().data(), int(image.stride()),
                          SDL_PIXELFORMAT_ARGB8888, argb.data(), image.width() * 4);
        SDL_UpdateTexture(made, nullptr, argb.data(), image.width() * 4);
        // Pictures decoded smaller than shown are scaled up smoothly, as the app shows them.
        SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
        return made;
    }

    // The quad at `b` as SDL's top-left rectangle, when it is an axis-aligned picture of one colour.
    bool quad(const engine::DrawCommand& c, std::size_t b, BareDraw& d) const {
        const auto* v = &c.vertices[b];
        const auto* i = &c.indices[b / 4 * 6];
        const int base = int(b);
        const int expected[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        if (!std::equal(i, i + 6, expected)) return false;
        if (v[0].position.x != v[1].position.x || v[2].position.x != v[3].position.x ||
            v[0].position.y != v[3].position.y || v[1].position.y != v[2].position.y)
            return false;
        if (!(v[0].color == v[1].color && v[0].color == v[2].color && v[0].color == v[3].color)) return false;
        if (v[0].uv.x != v[1].uv.x || v[2].uv.x != v[3].uv.x || v[1].uv.y != v[2].uv.y || v[0].uv.y != v[3].uv.y)
            return false;
        const float left = std::min(v[0].position.x, v[2].position.x), right = std::max(v[0].position.x, v[2].position.x);
        const float bottom = std::min(v[0].position.y, v[1].position.y), top = std::max(v[0].position.y, v[1].position.y);
        d.target = {left, float(kHeight) - top, right - left, top - bottom};
        const engine::Color k = v[0].color;
        d.color = {channel(k.r), channel(k.g), channel(k.b), channel(k.a)};
        if (c.texture) {
            const engine::Image& image = c.texture->image();
            float u0 = v[0].uv.x, u1 = v[2].uv.x, vTop = v[1].uv.y, vBottom = v[0].uv.y;
            // Mirrored where the corner on the left takes the right of the picture.
            if ((v[0].position.x > v[2].position.x) != (u0 > u1)) d.flip = SDL_RendererFlip(d.flip | SDL_FLIP_HORIZONTAL);
            if ((v[1].position.y < v[0].position.y) != (vTop > vBottom)) d.flip = SDL_RendererFlip(d.flip | SDL_FLIP_VERTICAL);
            if (u0 > u1) std::swap(u0, u1);
            if (vTop > vBottom) std::swap(vTop, vBottom);
            d.source = {int(u0 * image.width() + 0.5f), int(vTop * image.height() + 0.5f),
                        int((u1 - u0) * image.width() + 0.5f), int((vBottom - vTop) * image.height() + 0.5f)};
        }
        return true;
    }

    void build(const engine::DrawList& list) {
        const engine::Color k = list.clearColor();
        clear = {channel(k.r), channel(k.g), channel(k.b), 255};
        for (const engine::DrawCommand& c : list.commands()) {
            BareDraw common;
            common.blend = sdlBlend(c.blend);
            if (c.texture) common.texture = texture(*c.texture);
            if (c.clip) {
                common.clipped = true;
                common.clip = {int(c.clip->x + 0.5f), int(float(kHeight) - (c.clip->y + c.clip->height) + 0.5f),
                               int(c.clip->width + 0.5f), int(c.clip->height + 0.5f)};
            }
            std::vector<BareDraw> quads;
            bool allQuads = c.vertices.size() % 4 == 0 && c.indices.size() == c.vertices.size() / 4 * 6;
            for (std::size_t b = 0; allQuads && b < c.vertices.size(); b += 4) {
                BareDraw d = common;
                d.kind = c.texture ? BareDraw::Copy : BareDraw::Fill;
                allQuads = quad(c, b, d);
                // An opaque picture, untinted and unmirrored, is copied straight, as any SDL
                // program draws its opaque pictures.
                const SDL_Color& k = d.color;
                if (allQuads && d.kind == BareDraw::Copy && d.blend == SDL_BLENDMODE_BLEND && d.flip == SDL_FLIP_NONE &&
                    k.r == 255 && k.g == 255 && k.b == 255 && k.a == 255 && c.texture->knownOpaque())
                    d.blend = SDL_BLENDMODE_NONE;
                quads.push_back(d);
            }
            if (allQuads) {
                for (auto& d : quads) (d.kind == BareDraw::Copy ? copies : fills)++, draws.push_back(d);
                continue;
            }
            BareDraw d = common;
            d.kind = BareDraw::Geometry;
            for (const auto& v : c.vertices)
                d.vertices.push_back({{v.position.x, float(kHeight) - v.position.y},
                                      {channel(v.color.r), channel(v.color.g), channel(v.color.b), channel(v.color.a)},
                                      {v.uv.x, v.uv.y}});
            d.indices = c.indices;
            ++geometry;
            draws.push_back(std::move(d));
        }
    }

    void frame() {
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, 255);
        SDL_RenderClear(renderer);
        bool clipped = false;
        for (const BareDraw& d : draws) {
            if (d.clipped || clipped) SDL_RenderSetClipRect(renderer, d.clipped ? &d.clip : nullptr);
            clipped = d.clipped;
            switch (d.kind) {
            case BareDraw::Copy:
                SDL_SetTextureBlendMode(d.texture, d.blend);
                SDL_SetTextureColorMod(d.texture, d.color.r, d.color.g, d.color.b);
                SDL_SetTextureAlphaMod(d.texture, d.color.a);
                // SDL's software renderer takes a plain copy on its blit path, a flipped one elsewhere.
                if (d.flip == SDL_FLIP_NONE) SDL_RenderCopyF(renderer, d.texture, &d.source, &d.target);
                else SDL_RenderCopyExF(renderer, d.texture, &d.source, &d.target, 0, nullptr, d.flip);
                break;
            case BareDraw::Fill:
                SDL_SetRenderDrawBlendMode(renderer, d.blend);
                SDL_SetRenderDrawColor(renderer, d.color.r, d.color.g, d.color.b, d.color.a);
                SDL_RenderFillRectF(renderer, &d.target);
                break;
            case BareDraw::Geometry:
                if (d.texture) {
                    SDL_SetTextureBlendMode(d.texture, d.blend);
                    SDL_SetTextureColorMod(d.texture, 255, 255, 255);
                    SDL_SetTextureAlphaMod(d.texture, 255);
                } else {
                    SDL_SetRenderDrawBlendMode(renderer, d.blend);
                }
                SDL_RenderGeometry(renderer, d.texture, d.vertices.data(), int(d.vertices.size()), d.indices.data(),
                                   int(d.indices.size()));
                break;
            }
        }
        SDL_RenderPresent(renderer);
    }
};

// The engine's side runs with the app's settings for large blocks (engine/platform/MemoryReturn:
// mapped afresh, unmapped when freed); the bare side with what glibc's defaults come to in a
// program that has freed a large picture (its threshold climbs to that size, 32 MiB at most):
// blocks from the heap, kept there.
// SDL's scratch blocks are kept between the engine's frames, as the app's front end keeps them, and
// not for the bare loop.
void appMemory() {
    engine::returnLargeBlocksToTheSystem();
    engine::sdlScratchBlocks().setKeeping(true);
}
void bareMemory() {
    engine::sdlScratchBlocks().setKeeping(false);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}

// A shipped scene for a logged-in pupil, opened and settled.
struct Menu {
    bench::PupilFolder pupil{"S|N|N|N|N|N|N|N|N|N", "N|S|N|N|N|N|N|N|N|N"};
    std::unique_ptr<engine::SdlDisplay> display = bench::openOffscreen(kWidth, kHeight);
    engine::SdlRenderer renderer{display->renderer()};
    engine::World world;
    engine::DrawList list;

    explicit Menu(const std::string& scene) {
        engine::PreferenceStore::current().setString("dados_aluno",
                                                     "7*N*Ana Souza*12*a*b*c*d*ana@escola.test*Meadow Steps Reader");
        meadow::controleGeral::Menu = false;
        meadow::UteisDidaticos::NumJogoMenu = 0;
        meadow::LoadingDidatico::Menu = false;
        engine::Texture::setShownScale(engine::Texture::shownScaleFor(kWidth, kHeight));
        // The selfie's camera: the stand-in picture the driver scripts use.
        engine::CameraChoice::set((engine::Resources::contentFolder() / "Camera/pupil.png").string());
        world.setSceneSource(std::make_shared<engine::SceneFileSource>());
        if (!world.openSceneNow(scene)) {
            std::fprintf(stderr, "%s did not open\n", scene.c_str());
            std::exit(1);
        }
        advance(3 * 60);
        if (scene == "Pintar") paint();
        if (scene == "Selfie") layStickers();
        advance(2 * 60);
    }
    // The apple painted as a pupil would: pencil strokes in two colours (one past the paper's edge),
    // a stamp, water colour and the eraser, then a while of colouring in: long round strokes of
    // each colouring tool.
    void paint() {
        tap("Figura1");
        drag("AreaDesenho", {120, 60});
        drag("AreaDesenho", {-110, 90});
        tap("LapisAzul");
        drag("AreaDesenho", {-60, -120});
        drag("AreaDesenho", {150, -480});
        tap("StampTool");
        tap("CarimboCat");
        tap("AreaDesenho");
        tap("WaterColorTool");
        tap("AquarelaVerdeClaro");
        drag("AreaDesenho", {80, 100});
        tap("EraserTool");
        tap("Espessura4");
        drag("AreaDesenho", {40, -40});
        const struct {
            const char* tool;
            const char* colour;
        } colouring[] = {{"PencilTool", "LapisVermelho"}, {"WaterColorTool", "AquarelaAmarelo"},
                         {"PaintTool", "PincelVerde"}, {"PencilTool", "LapisRoxo"}};
        for (int k = 0; k < 12; ++k) {
            tap(colouring[k % 4].tool);
            tap(colouring[k % 4].colour);
            scribble("AreaDesenho", {float(k % 4) * 40 - 60, float(k / 4) * 50 - 50}, 30 + 10 * float(k % 3));
        }
    }
    // Round and round: two turns of a circle at `offset` from the object's centre, 60 moves.
    void scribble(const std::string& name, engine::Vec2 offset, float radius) {
        const engine::Vec2 centre = centreOf(name) + offset;
        auto at = [&](int i) {
            const float a = float(i) / 30 * 3.14159265f;
            return centre + engine::Vec2(std::cos(a), std::sin(a)) * (radius * (1 - float(i) / 150));
        };
        engine::InputFeed::pointerDown(at(0));
        advance(1);
        for (int i = 1; i <= 60; ++i) {
            engine::InputFeed::pointerMove(at(i));
            advance(1);
        }
        engine::InputFeed::pointerUp(at(60));
        advance(12);
    }
    // Two stickers from the filter box, one dragged up.
    void layStickers() {
        tap("BtnMenu");
        tap("BtnFiltro0");
        drag("Filtro(Clone)", {-30, 190});
        tap("BtnMenu");
        tap("BtnFiltro5");
    }
    void advance(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::InputFeed::beginFrame();
            world.frame(1.0 / 60);
            frame();
        }
    }
    engine::Vec2 centreOf(const std::string& name) {
        const engine::SceneObject* o = world.find(name);
        const engine::RectTransform* r = o ? o->rect() : nullptr;
        if (!r) {
            std::fprintf(stderr, "no UI object %s to touch\n", name.c_str());
            std::exit(1);
        }
        return r->worldRect().center();
    }
    void tap(const std::string& name) {
        const engine::Vec2 at = centreOf(name);
        engine::InputFeed::pointerDown(at);
        advance(1);
        engine::InputFeed::pointerUp(at);
        advance(12);
    }
    void drag(const std::string& name, engine::Vec2 by) {
        const engine::Vec2 from = centreOf(name);
        engine::InputFeed::pointerDown(from);
        advance(1);
        for (int i = 1; i <= 10; ++i) {
            engine::InputFeed::pointerMove(from + by * (float(i) / 10));
            advance(1);
        }
        engine::InputFeed::pointerUp(from + by);
        advance(12);
    }
    ~Menu() { renderer.rendererClosing(); }
    void frame() {
        engine::InputFeed::beginFrame();
        world.system<engine::UiSystem>()->input(world);
        list.clear();
        engine::FrameComposer::compose(world, list, kScreen);
        engine::dropHiddenDraws(list, kScreen);
        renderer.draw(list);
        display->present();
        engine::sdlScratchBlocks().endFrame();
    }
    // The drawing and present alone, from the list composed last.
    void drawOnly() {
        renderer.draw(list);
        display->present();
        engine::sdlScratchBlocks().endFrame();
    }
};

std::vector<Uint32> screenPixels(SDL_Renderer* r) {
    std::vector<Uint32> out(std::size_t(kWidth) * kHeight);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), kWidth * 4);
    return out;
}

// The share of pixels where the two loops' frames differ by more than 2 in a channel.
double differingShare(Menu& menu, Bare& bare) {
    menu.drawOnly();
    const auto a = screenPixels(bare.renderer);
    bare.frame();
    const auto b = screenPixels(bare.renderer);
    std::size_t differ = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(int((a[i] >> shift) & 255) - int((b[i] >> shift) & 255)) > 2) {
                ++differ;
                break;
            }
    return 100.0 * double(differ) / double(a.size());
}

// FNV-1a over the frame's pixels: the same number means the same picture.
std::uint64_t pictureHash(const std::vector<Uint32>& pixels) {
    std::uint64_t h = 1469598103934665603ull;
    for (Uint32 p : pixels)
        for (int shift = 0; shift < 32; shift += 8) h = (h ^ ((p >> shift) & 255)) * 1099511628211ull;
    return h;
}

void writeShot(const std::vector<Uint32>& argb, const std::string& path) {
    engine::Image image(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Uint32 p = argb[std::size_t(y) * kWidth + std::size_t(x)];
            image.setPixel(x, y, {Uint8(p >> 16), Uint8(p >> 8), Uint8(p), Uint8(p >> 24)});
        }
    if (!engine::Png::writeFile(image, path)) std::fprintf(stderr, "%s not written\n", path.c_str());
}

std::string spread(const std::vector<double>& v) {
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    char s[64];
    std::snprintf(s, sizeof s, "%.2f (%.2f–%.2f)", bench::median(v), *lo, *hi);
    return s;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> numbers;
    std::vector<std::string> scenes;
    std::string shots;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--shots" && i + 1 < argc) shots = argv[++i];
        else if (!a.empty() && std::isdigit(static_cast<unsigned char>(a[0]))) numbers.push_back(std::max(1, std::atoi(a.c_str())));
        else scenes.push_back(a);
    }
    const int rounds = numbers.size() > 0 ? numbers[0] : 30;
    const int frames = numbers.size() > 1 ? numbers[1] : 20;
    if (scenes.empty()) scenes = {"menuPrincipal", "MenuDidaticos", "Didaticos", "Pintar", "Selfie"};
    bench::startLikeTheApp(kScreen);
    appMemory();
    std::printf("%d rounds of %d frames at %dx%d, ms per frame, median (range)\n", rounds, frames, kWidth, kHeight);
    for (const std::string& scene : scenes) {
        Menu menu(scene);
        menu.frame();
        const auto picture = screenPixels(menu.display->renderer());
        if (!shots.empty()) writeShot(picture, shots + "/" + scene + ".png");
        Bare bare;
        bare.renderer = menu.display->renderer();
        bare.build(menu.list);

        std::vector<double> engineMs, drawMs, bareMs, ratios, drawRatios;
        for (int r = 0; r < rounds; ++r) {
            const double e = bench::millisecondsPerFrame(frames, [&] { menu.frame(); });
            bareMemory();
            const double b = bench::millisecondsPerFrame(frames, [&] { bare.frame(); });
            appMemory();
            const double d = bench::millisecondsPerFrame(frames, [&] { menu.drawOnly(); });
            engineMs.push_back(e);
            bareMs.push_back(b);
            drawMs.push_back(d);
            ratios.push_back(e / b);
            drawRatios.push_back(d / b);
        }
        // What the last engine frame left kept for the next.
        const double keptMiB = double(engine::sdlScratchBlocks().keptBytes()) / (1024 * 1024);
        const std::size_t keptBlocks = engine::sdlScratchBlocks().keptBlocks();
        std::printf("\n%s: %zu draw commands, %d SDL_RenderGeometry calls; bare: %d copies, %d fills, %d geometry calls; "
                    "pixels differing: %.3f %%; engine frame hash %016llx\n",
                    scene.c_str(), menu.list.commands().size(), menu.renderer.lastStats().geometryCalls, bare.copies,
                    bare.fills, bare.geometry, differingShare(menu, bare),
                    static_cast<unsigned long long>(pictureHash(picture)));
        std::printf("SDL scratch blocks kept between the engine's frames: %.1f MiB in %zu\n", keptMiB, keptBlocks);
        std::printf("| path | ms per frame |\n|---|---|\n");
        std::printf("| engine: layout + draw list + drawing + present | %s |\n", spread(engineMs).c_str());
        std::printf("| of which drawing + present from the ready list | %s |\n", spread(drawMs).c_str());
        std::printf("| bare SDL2, native ARGB8888 textures | %s |\n", spread(bareMs).c_str());
        std::printf("| ratio engine / bare, per round | %s |\n", spread(ratios).c_str());
        std::printf("| ratio drawing alone / bare, per round | %s |\n", spread(drawRatios).c_str());
    }
    return 0;
}
