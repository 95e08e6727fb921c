// The gallery's page of six 2208x1242 pictures (capture-like, as saved paintings and selfies are)
// on the main menu as it ships, at the reference screen: from the tap that opens the panel to the
// page with its six pictures, against an anchor, the same six files decoded at the thumbnail's
// size (352 px wide) on as many threads as the engine's workers. Rounds of the two interleave.
//   virtual clock: the page waits for its pictures in the frame after the tap (scripts, tests),
//                  so its longest frame is the show time;
//   real clock:    the main thread never waits for a picture; the longest frame until all six
//                  are in, and the time until then;
//   open:          the median frame while the page stays open, each one drawn, and the same
//                  page with each thumbnail swapped for its picture decoded whole (as it was
//                  shown before thumbnails were decoded small), interleaved;
//   seen again:    the frame that shows the page when the panel opens again on the same files;
//   ahead:         the files written anew, the menu left idle while its worker decodes the first
//                  page (its longest frame meanwhile), then the tap on the real clock.
// Before each cold showing the files get a new time, as if written anew just before the tap, so
// nothing decoded before may serve.
// A frame is the world's frame, its draw list and its drawing in SDL's software renderer on an
// offscreen surface (as offscreen runs draw), uploads included; it is not presented.
// Only the scene's own operations are used (and the gallery's kept thumbnails, to see the
// decoding ahead end).
//
//   bench_gallery_page [ROUNDS]        (default 9)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/AppStart.h"
#include "bench/support/FrameRounds.h"
#include "bench/support/PupilFolder.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/media/AudioDevice.h"
#include "engine/media/DrawList.h"
#include "engine/media/FrameComposer.h"
#include "engine/media/Png.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/sdl/SdlDisplay.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/TtfTextRasterizer.h"
#include "engine/ui/RawImage.h"
#include "gallery/CacheMiniaturas.h"
#include "gallery/Galeria.h"
#include "gallery/ImagemClique.h"
#include "navigation/menuPrincipal.h"
#include "shell/Configuracoes.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 2208;
constexpr int kHeight = 1242;
constexpr engine::Vec2 kScreen{kWidth, kHeight};
constexpr double kThumbnailScale = 352.0 / kWidth;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Smooth gradients with a little noise, like a captured screen: neither flat nor random.
engine::Image capture(int seed) {
    engine::Image out(kWidth, kHeight);
    std::mt19937 random(static_cast<unsigned>(seed));
    std::uniform_int_distribution<int> noise(-6, 6);
    auto channel = [&](double v) { return static_cast<std::uint8_t>(std::clamp(static_cast<int>(v) + noise(random), 0, 255)); };
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double fx = double(x) / kWidth, fy = double(y) / kHeight;
            out.setPixel(x, y, {channel(255 * fx), channel(255 * fy), channel(128 + 100 * std::sin(6.0 * fx + 4.0 * fy + seed)), 255});
        }
    return out;
}

// A logged-in pupil's data folder with six saved pictures, removed at the end.
struct Folder {
    bench::PupilFolder pupil{"N|N|N|N|N|N|N|N|N|N", "N|N|N|N|N|N|N|N|N|N"};
    std::vector<fs::path> pictures;
    Folder() {
        meadow::Configuracoes::CaminhoGaleria() = pupil.path.string();
        for (int k = 0; k < 6; ++k) {
            pictures.push_back(pupil.path / ("Pintura_1-3-2026-10150" + std::to_string(k) + ".png"));
            if (!engine::Png::writeFile(capture(k), pictures.back())) std::exit(1);
        }
    }
};

// As many as BackgroundWork keeps.
unsigned workerThreads() {
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    return std::min(cores - 1, 4u);
}

double anchor(const std::vector<fs::path>& files) {
    const auto t0 = Clock::now();
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < workerThreads(); ++i)
        threads.emplace_back([&] {
            for (std::size_t k; (k = next++) < files.size();)
                if (!engine::Png::decodeFileAtScale(files[k], kThumbnailScale)) std::abort();
        });
    for (auto& t : threads) t.join();
    return ms(Clock::now() - t0);
}

struct Show {
    double longestFrame = 0;
    double untilShown = 0;
    double decoderPeakMiB = 0;  // the decoder's own accounting, from the tap to the page whole
};

struct Menu {
    std::unique_ptr<engine::SdlDisplay> display;
    std::unique_ptr<engine::SdlRenderer> renderer;
    engine::World world;
    engine::DrawList list;

    Menu() {
        display = bench::openOffscreen(kWidth, kHeight);
        renderer = std::make_unique<engine::SdlRenderer>(display->renderer());
        world.setSceneSource(std::make_shared<engine::SceneFileSource>());
        if (!world.openSceneNow("menuPrincipal")) {
            std::fprintf(stderr, "menuPrincipal did not open\n");
            std::exit(1);
        }
        for (int i = 0; i < 5 * 60; ++i) frame();
    }
    double frame() {
        const auto t0 = Clock::now();
        engine::InputFeed::beginFrame();
        world.frame(1.0 / 60);
        list.clear();
        engine::FrameComposer::compose(world, list, kScreen);
        renderer->draw(list);
        return ms(Clock::now() - t0);
    }
    meadow::menuPrincipal& menu() { return *world.findObjectsOfType<meadow::menuPrincipal>(true).front(); }
    int shown() {
        int n = 0;
        for (auto* clique : world.findObjectsOfType<meadow::ImagemClique>(false)) {
            const engine::RawImage* image = clique->Imagem.get();
            if (image && image->texture && image->isActiveAndEnabled() && !clique->object().isDestroyPending()) ++n;
        }
        return n;
    }
    Show open(bool virtualClock) {
        world.setWaitsForBackgroundWork(virtualClock);
        Show s;
        const std::size_t before = engine::PngDecoderMemory::inUse();
        engine::PngDecoderMemory::resetPeak();
        const auto t0 = Clock::now();
        menu().clickGaleriaSelfie(1);
        // The last showing's thumbnails are on their way out from the tap on.
        for (int i = 0; i < 600 && (i == 0 || shown() < 6); ++i) s.longestFrame = std::max(s.longestFrame, frame());
        s.untilShown = ms(Clock::now() - t0);
        s.decoderPeakMiB = double(engine::PngDecoderMemory::peak() - before) / (1024.0 * 1024.0);
        if (shown() < 6) {
            std::fprintf(stderr, "the page did not show its six pictures\n");
            std::exit(1);
        }
        return s;
    }
    double openFrame() {
        std::vector<double> frames;
        for (int i = 0; i < 30; ++i) frames.push_back(frame());
        std::sort(frames.begin(), frames.end());
        return frames[frames.size() / 2];
    }
    // The menu idles while the first page is decoded ahead: the longest frame and how long it took.
    std::pair<double, double> idleAhead() {
        world.findObjectsOfType<meadow::Galeria>(true).front()->PreparaPrimeiraPagina();
        const auto t0 = Clock::now();
        double longest = 0;
        for (int i = 0; i < 600 && meadow::CacheMiniaturas::daGaleria().decodificando(); ++i)
            longest = std::max(longest, frame());
        return {longest, ms(Clock::now() - t0)};
    }
    void close() {
        menu().clickFechaGaleria();
        for (int i = 0; i < 30; ++i) frame();
    }
};

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    bench::startLikeTheApp(kScreen);
    Folder folder;
    Menu menu;

    std::vector<double> peaks, anchors, virtualShow, realFrame, realUntil, openFrames, wholeFrames, again;
    std::vector<double> idleFrame, idleTime, aheadFrame, aheadUntil;
    std::vector<std::shared_ptr<engine::Texture>> whole;
    for (const auto& f : folder.pictures) whole.push_back(engine::Texture::fromPngFile(f));
    auto writtenAnew = [&, round = 0]() mutable {
        ++round;
        for (const auto& f : folder.pictures) fs::last_write_time(f, fs::last_write_time(f) + std::chrono::seconds(round));
    };
    anchor(folder.pictures);  // files in the page cache for all
    for (int r = 0; r < rounds; ++r) {
        anchors.push_back(anchor(folder.pictures));
        writtenAnew();
        const Show first = menu.open(true);
        virtualShow.push_back(first.longestFrame);
        peaks.push_back(first.decoderPeakMiB);
        menu.openFrame();  // the panel's opening animation
        openFrames.push_back(menu.openFrame());
        std::vector<engine::AssetRef<engine::Texture>> small;
        auto thumbnails = menu.world.findObjectsOfType<meadow::ImagemClique>(false);
        for (std::size_t k = 0; k < thumbnails.size(); ++k) {
            small.push_back(thumbnails[k]->Imagem->texture);
            thumbnails[k]->Imagem->texture = engine::AssetRef<engine::Texture>(whole[k % whole.size()]);
        }
        wholeFrames.push_back(menu.openFrame());
        for (std::size_t k = 0; k < thumbnails.size(); ++k) thumbnails[k]->Imagem->texture = small[k];
        menu.close();
        again.push_back(menu.open(true).longestFrame);
        menu.close();
        writtenAnew();
        const Show real = menu.open(false);
        realFrame.push_back(real.longestFrame);
        realUntil.push_back(real.untilShown);
        menu.close();
        writtenAnew();
        const auto [longestIdle, idle] = menu.idleAhead();
        idleFrame.push_back(longestIdle);
        idleTime.push_back(idle);
        const Show ahead = menu.open(false);
        aheadFrame.push_back(ahead.longestFrame);
        aheadUntil.push_back(ahead.untilShown);
        menu.close();
    }
    const double a = bench::median(anchors);
    std::printf("gallery page of six %dx%d pictures, %d rounds, medians, %u worker threads\n", kWidth, kHeight, rounds,
                workerThreads());
    std::printf("| measure | ms | / anchor |\n|---|---|---|\n");
    std::printf("| anchor: six decodes at thumbnail size on the workers | %.1f | 1.00 |\n", a);
    std::printf("| virtual clock: the frame that shows the page | %.1f | %.2f |\n", bench::median(virtualShow), bench::median(virtualShow) / a);
    std::printf("| real clock: longest frame until the page is whole | %.1f | %.2f |\n", bench::median(realFrame), bench::median(realFrame) / a);
    std::printf("| real clock: tap to the page whole | %.1f | %.2f |\n", bench::median(realUntil), bench::median(realUntil) / a);
    std::printf("| open: median frame, drawn | %.1f | %.2f |\n", bench::median(openFrames), bench::median(openFrames) / a);
    std::printf("| open, pictures decoded whole: median frame, drawn | %.1f | %.2f |\n", bench::median(wholeFrames),
                bench::median(wholeFrames) / a);
    std::printf("| seen again: the frame that shows the page | %.1f | %.2f |\n", bench::median(again), bench::median(again) / a);
    std::printf("| ahead: the menu idle while its worker decodes the page | %.1f | %.2f |\n", bench::median(idleTime),
                bench::median(idleTime) / a);
    std::printf("| ahead: longest menu frame meanwhile, drawn | %.1f | %.2f |\n", bench::median(idleFrame),
                bench::median(idleFrame) / a);
    std::printf("| ahead, real clock: longest frame until the page is whole | %.1f | %.2f |\n", bench::median(aheadFrame),
                bench::median(aheadFrame) / a);
    std::printf("| ahead, real clock: tap to the page whole | %.1f | %.2f |\n", bench::median(aheadUntil),
                bench::median(aheadUntil) / a);
    std::printf("decoder's peak while the page is decoded: %.1f MiB\n", bench::median(peaks));
    return 0;
}
