// One 1280x720 camera frame to the screen, per frame: the BGR picture a V4L2 camera gives through
// OpenCV converted to RGBA (what the capture thread does), taken by the live camera picture
// (CameraTexture: copied into the texture in the renderer's own pixel order, mirrored as the selfie
// screen shows it), drawn full screen through SdlRenderer (upload included), then presented. The
// anchors are bare SDL: the BGR bytes straight into a streaming SDL texture (SDL converts) and one
// SDL_RenderCopyEx with a horizontal flip; and the quickest way found, OpenCV converting to the
// renderer's native ARGB8888 and mirroring into a locked streaming texture. All run in the
// software renderer, interleaved in rounds so the machine's moods hit them alike; the medians and
// the ratio to the quickest anchor are printed (goal: at most 1.5).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "engine/core/Log.h"
#include "engine/media/CameraTexture.h"
#include "engine/media/DrawList.h"
#include "engine/media/Texture.h"
#include "bench/support/FrameRounds.h"
#include "engine/sdl/SdlDisplay.h"
#include "engine/sdl/SdlRenderer.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kRounds = 30;
constexpr int kFramesPerRound = 20;

// A camera-like picture: smooth gradients and some detail, in OpenCV's BGR order.
cv::Mat cameraFrame() {
    cv::Mat bgr(kHeight, kWidth, CV_8UC3);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            bgr.at<cv::Vec3b>(y, x) = cv::Vec3b(static_cast<uchar>(x * 255 / kWidth), static_cast<uchar>(y * 255 / kHeight),
                                                static_cast<uchar>((x ^ y) & 0xff));
    return bgr;
}

} // namespace

int main() {
    engine::Log::setSink(nullptr);
    auto display = bench::openOffscreen(kWidth, kHeight);
    SDL_Renderer* sdl = display->renderer();
    engine::SdlRenderer renderer(sdl);
    const cv::Mat bgr = cameraFrame();

    // The engine: the capture thread's conversion, then the live camera picture and the draw list.
    class CaptureThreadSource final : public engine::CameraSource {
    public:
        explicit CaptureThreadSource(const cv::Mat& bgr) : bgr_(bgr) {}
        bool latest(double, engine::Image& into) override {
            if (into.width() != bgr_.cols || into.height() != bgr_.rows) into = engine::Image(bgr_.cols, bgr_.rows);
            cv::Mat rgba(bgr_.rows, bgr_.cols, CV_8UC4, into.bytes().data());
            cv::cvtColor(bgr_, rgba, cv::COLOR_BGR2RGBA);
            return true;
        }

    private:
        const cv::Mat& bgr_;
    };
    using View = engine::CameraTexture::View;
    engine::CameraTexture mirroredCamera({"bench", "bench", true}, std::make_unique<CaptureThreadSource>(bgr), View::Mirrored);
    engine::CameraTexture straightCamera({"bench", "bench", true}, std::make_unique<CaptureThreadSource>(bgr), View::AsItIs);
    mirroredCamera.play();
    straightCamera.play();
    const engine::Vec2 corners[4] = {{0, 0}, {0, kHeight}, {kWidth, kHeight}, {kWidth, 0}};
    double now = 0;
    auto engineFrame = [&](engine::CameraTexture& camera) {
        camera.update(now += 1.0 / 60);
        engine::DrawList list;
        list.addQuad(camera.texture(), corners, engine::colors::white);
        renderer.draw(list);
        SDL_RenderPresent(sdl);
    };

    // The anchor: SDL takes the BGR bytes as they are and flips while copying.
    SDL_Texture* bare = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_BGR24, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
    auto bareFrame = [&] {
        SDL_UpdateTexture(bare, nullptr, bgr.data, static_cast<int>(bgr.step));
        SDL_RenderClear(sdl);
        SDL_RenderCopyEx(sdl, bare, nullptr, nullptr, 0, nullptr, SDL_FLIP_HORIZONTAL);
        SDL_RenderPresent(sdl);
    };

    // The quickest bare way found: OpenCV converts to the renderer's native ARGB8888 and mirrors
    // straight into the locked streaming texture, which SDL then blits without converting.
    SDL_Texture* native = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
    cv::Mat bgra(kHeight, kWidth, CV_8UC4);
    auto nativeFrame = [&] {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(native, nullptr, &pixels, &pitch) == 0) {
            cv::cvtColor(bgr, bgra, cv::COLOR_BGR2BGRA);
            cv::Mat locked(kHeight, kWidth, CV_8UC4, pixels, static_cast<std::size_t>(pitch));
            cv::flip(bgra, locked, 1);
            SDL_UnlockTexture(native);
        }
        SDL_RenderClear(sdl);
        SDL_RenderCopy(sdl, native, nullptr, nullptr);
        SDL_RenderPresent(sdl);
    };

    std::vector<double> mirrored, straight, anchor, fastest;
    for (int round = 0; round < kRounds; ++round) {
        mirrored.push_back(bench::millisecondsPerFrame(kFramesPerRound, [&] { engineFrame(mirroredCamera); }));
        anchor.push_back(bench::millisecondsPerFrame(kFramesPerRound, bareFrame));
        straight.push_back(bench::millisecondsPerFrame(kFramesPerRound, [&] { engineFrame(straightCamera); }));
        fastest.push_back(bench::millisecondsPerFrame(kFramesPerRound, nativeFrame));
    }
    const double m = bench::median(mirrored), s = bench::median(straight), a = bench::median(anchor), f = bench::median(fastest);
    std::printf("camera frame 1280x720, software renderer, median of %d rounds of %d frames\n", kRounds, kFramesPerRound);
    std::printf("  engine, mirrored (convert + copy in + draw + present): %.3f ms\n", m);
    std::printf("  engine, not mirrored:                                  %.3f ms\n", s);
    std::printf("  bare SDL (BGR24 streaming texture, flipped copy):      %.3f ms\n", a);
    std::printf("  bare, native ARGB8888 streaming, mirrored by OpenCV: %.3f ms\n", f);
    std::printf("  ratio engine mirrored / quickest bare: %.2f (goal: at most 1.5)\n", m / std::min(a, f));
    SDL_DestroyTexture(native);
    SDL_DestroyTexture(bare);
    return 0;
}
