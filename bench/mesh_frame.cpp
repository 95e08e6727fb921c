// An AR frame at 1280x720 in the software renderer: the camera picture full screen behind six lit
// 3D objects (three extruded emoji, a textured box, a textured sphere, a rounded box) standing at
// an angle under a perspective main camera. The engine's frame is the world composed into a draw
// list by the mesh renderers (lighting, culling, halving, sorting) and drawn through SdlRenderer,
// then presented. The anchor is the fastest honest way to show the same: the engine's triangles
// taken once, turned into SDL_Vertex arrays, and drawn each frame by bare SDL_RenderGeometry calls
// (one per run of one texture, in painter's order) over one SDL_RenderCopy of the camera picture.
// The camera picture is already a texture in both (its upload is bench_camera_frame's). Both run
// interleaved in rounds; medians are printed (goal: the engine's frame within 6 ms on one core).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/DrawList.h"
#include "engine/media/FrameComposer.h"
#include "engine/media/MeshRenderer.h"
#include "engine/platform/Resources.h"
#include "bench/support/FrameRounds.h"
#include "engine/sdl/SdlDisplay.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/view/Camera.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kRounds = 30;
constexpr int kFramesPerRound = 20;

// A desk-and-page-like camera picture: smooth gradients with some detail.
std::shared_ptr<engine::Texture> cameraPicture() {
    engine::Image image(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            image.setPixel(x, y, {static_cast<std::uint8_t>(120 + x * 100 / kWidth), static_cast<std::uint8_t>(110 + y * 90 / kHeight),
                                  static_cast<std::uint8_t>(90 + ((x ^ y) & 31)), 255});
    return engine::Texture::fromImage(std::move(image), "camera");
}

std::shared_ptr<engine::Texture> checker(engine::Rgba8 a, engine::Rgba8 b) {
    engine::Image image(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) image.setPixel(x, y, ((x / 16 + y / 16) % 2) ? a : b);
    return engine::Texture::fromImage(std::move(image), "checker");
}

// The page's content as an AR scene would hold it, seen from above at an angle.
void buildScene(engine::World& world) {
    auto& eye = world.createObject("Main Camera");
    eye.setTag(engine::Camera::MainCameraTag);
    eye.setPosition({0, 2.4f, -3.6f});
    eye.setEulerAngles({32, 0, 0});
    eye.addComponent<engine::Camera>().fieldOfView = 50;

    auto object = [&](const char* name, const char* shape, engine::Vec3 at, float turn, engine::Vec3 size) -> engine::MeshRenderer& {
        auto& o = world.createObject(name);
        o.setPosition(at);
        o.setEulerAngles({0, turn, 0});
        auto& r = o.addComponent<engine::MeshRenderer>();
        r.shape = shape;
        r.size = size;
        return r;
    };
    const char* emoji[3] = {"Imagens/Jogos/Game2/cat", "Imagens/Jogos/Game2/dog", "Imagens/Jogos/Game2/pig"};
    const float xs[3] = {-1.6f, 0, 1.6f};
    for (int i = 0; i < 3; ++i) {
        auto& r = object("Emoji", "Extrusion", {xs[i], 0.55f, 0.9f}, -25.0f + 25.0f * static_cast<float>(i), {1.1f, 1.1f, 0.18f});
        r.texture.value = engine::Resources::load<engine::Texture>(emoji[i]);
        r.sideColor = {0.9f, 0.7f, 0.3f, 1};
    }
    object("Box", "Box", {-1.3f, 0.35f, -0.4f}, 30, {0.7f, 0.7f, 0.7f}).texture.value = checker({250, 140, 40, 255}, {255, 210, 90, 255});
    object("Ball", "Sphere", {0, 0.4f, -0.5f}, 0, {0.8f, 0.8f, 0.8f}).texture.value = checker({40, 120, 230, 255}, {235, 240, 255, 255});
    object("Soap", "RoundedBox", {1.3f, 0.3f, -0.4f}, -20, {0.8f, 0.5f, 0.6f}).color = {0.45f, 0.8f, 0.45f, 1};
}

struct BareRun {
    SDL_Texture* texture = nullptr;
    std::vector<SDL_Vertex> vertices;
};

} // namespace

int main() {
    engine::Log::setSink(nullptr);
    auto display = bench::openOffscreen(kWidth, kHeight);
    SDL_Renderer* sdl = display->renderer();
    engine::SdlRenderer renderer(sdl);
    engine::World world;
    buildScene(world);
    const auto camera = cameraPicture();
    const engine::Vec2 corners[4] = {{0, 0}, {0, kHeight}, {kWidth, kHeight}, {kWidth, 0}};

    // The engine: the camera picture, then the world composed by its renderers.
    engine::DrawList list;
    auto compose = [&] {
        list.clear();
        list.addQuad(camera, corners, engine::colors::white);
        engine::FrameComposer::compose(world, list, {kWidth, kHeight});
    };
    auto engineFrame = [&] {
        compose();
        renderer.draw(list);
        SDL_RenderPresent(sdl);
    };

    // The anchor: the same triangles, taken once, in bare SDL calls.
    compose();
    int triangles = 0;
    std::vector<BareRun> runs;
    std::map<const engine::Texture*, SDL_Texture*> made;
    for (std::size_t c = 1; c < list.commands().size(); ++c) {
        const engine::DrawCommand& command = list.commands()[c];
        SDL_Texture* texture = nullptr;
        if (command.texture) {
            SDL_Texture*& known = made[command.texture.get()];
            if (!known) {
                const engine::Image& image = command.texture->image();
                known = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width(), image.height());
                SDL_UpdateTexture(known, nullptr, image.bytes().data(), static_cast<int>(image.stride()));
                SDL_SetTextureBlendMode(known, SDL_BLENDMODE_BLEND);
            }
            texture = known;
        }
        if (runs.empty() || runs.back().texture != texture) runs.push_back({texture, {}});
        for (int index : command.indices) {
            const engine::DrawVertex& v = command.vertices[static_cast<std::size_t>(index)];
            runs.back().vertices.push_back({{v.position.x, kHeight - v.position.y},
                                            {static_cast<Uint8>(v.color.r * 255), static_cast<Uint8>(v.color.g * 255),
                                             static_cast<Uint8>(v.color.b * 255), static_cast<Uint8>(v.color.a * 255)},
                                            {v.uv.x, v.uv.y}});
        }
        triangles += static_cast<int>(command.indices.size() / 3);
    }
    SDL_Texture* bareCamera = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kWidth, kHeight);
    SDL_UpdateTexture(bareCamera, nullptr, camera->image().bytes().data(), static_cast<int>(camera->image().stride()));
    auto bareFrame = [&] {
        SDL_RenderClear(sdl);
        SDL_RenderCopy(sdl, bareCamera, nullptr, nullptr);
        for (const BareRun& run : runs)
            SDL_RenderGeometry(sdl, run.texture, run.vertices.data(), static_cast<int>(run.vertices.size()), nullptr, 0);
        SDL_RenderPresent(sdl);
    };
    auto composeOnly = [&] { compose(); };
    auto pictureOnly = [&] {
        SDL_RenderClear(sdl);
        SDL_RenderCopy(sdl, bareCamera, nullptr, nullptr);
        SDL_RenderPresent(sdl);
    };

    std::vector<double> engineTimes, bareTimes, composeTimes, pictureTimes;
    for (int round = 0; round < kRounds; ++round) {
        engineTimes.push_back(bench::millisecondsPerFrame(kFramesPerRound, engineFrame));
        bareTimes.push_back(bench::millisecondsPerFrame(kFramesPerRound, bareFrame));
        composeTimes.push_back(bench::millisecondsPerFrame(kFramesPerRound, composeOnly));
        pictureTimes.push_back(bench::millisecondsPerFrame(kFramesPerRound, pictureOnly));
    }
    const double e = bench::median(engineTimes), b = bench::median(bareTimes), c = bench::median(composeTimes), p = bench::median(pictureTimes);
    std::printf("camera picture + 6 objects, 1280x720, software renderer, median of %d rounds of %d frames\n", kRounds, kFramesPerRound);
    std::printf("  %d triangles in %zu draw commands (%d SDL calls by the engine)\n", triangles, list.commands().size(),
                renderer.lastStats().geometryCalls);
    std::printf("  engine (compose + draw + present):             %.3f ms\n", e);
    std::printf("    of which composing the draw list:            %.3f ms\n", c);
    std::printf("  bare SDL_RenderGeometry of the same triangles: %.3f ms (%zu calls)\n", b, runs.size());
    std::printf("    of which the camera picture alone:           %.3f ms\n", p);
    std::printf("  ratio engine / bare: %.2f (goal: engine within 6 ms)\n", e / b);
    for (auto& [texture, sdlTexture] : made) SDL_DestroyTexture(sdlTexture);
    SDL_DestroyTexture(bareCamera);
    renderer.rendererClosing();
    return 0;
}
