// The anchor of the app's start-up: a bare SDL2 program to its first frame presented, linked with
// SDL2 (and libspng for --pictures) only. Offscreen (--offscreen) it draws as the app's headless
// runs do: the dummy video driver, SDL's software renderer onto an RGB888 surface; otherwise a
// window with an accelerated renderer. With --pictures it first decodes the given PNG files on as
// many threads, RGBA8 at their full size, and draws each stretched over the screen (the app's
// first screen: its background and logo). It prints the steady clock (CLOCK_MONOTONIC, seconds)
// at the end of the first present, which bench/app_table.py compares with the process's start.
#include <SDL.h>
#include <spng.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Picture {
    std::vector<unsigned char> pixels;
    int width = 0;
    int height = 0;
};

Picture decode(const char* path) {
    Picture picture;
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return picture;
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_file(ctx, file);
    spng_ihdr ihdr{};
    size_t size = 0;
    if (spng_get_ihdr(ctx, &ihdr) == 0 && spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0) {
        picture.pixels.resize(size);
        if (spng_decode_image(ctx, picture.pixels.data(), size, SPNG_FMT_RGBA8, 0) == 0) {
            picture.width = static_cast<int>(ihdr.width);
            picture.height = static_cast<int>(ihdr.height);
        }
    }
    spng_ctx_free(ctx);
    std::fclose(file);
    return picture;
}

} // namespace

int main(int argc, char** argv) {
    bool offscreen = false;
    int width = 1280;
    int height = 720;
    std::vector<const char*> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--offscreen") == 0) offscreen = true;
        else if (std::strcmp(argv[i], "--pictures") == 0) {
            while (i + 1 < argc && argv[i + 1][0] != '-') files.push_back(argv[++i]);
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            std::sscanf(argv[++i], "%dx%d", &width, &height);
        }
    }
    std::vector<Picture> pictures(files.size());
    std::vector<std::thread> decoders;
    for (size_t i = 0; i < files.size(); ++i) decoders.emplace_back([&, i] { pictures[i] = decode(files[i]); });

    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (offscreen) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    } else {
        window = SDL_CreateWindow("anchor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    }
    if (!renderer) {
        std::fprintf(stderr, "no renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (auto& decoder : decoders) decoder.join();
    for (const Picture& picture : pictures) {
        if (picture.width == 0) continue;
        SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                                 picture.width, picture.height);
        SDL_UpdateTexture(texture, nullptr, picture.pixels.data(), picture.width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("%.6f\n", static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9);
    std::fflush(stdout);
    SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
