// PNG decode and encode of a picture the size of a screen capture (2208x1242), the heaviest
// PNG work the app does: saving a painted picture and opening it again in the gallery.
#include "engine/media/Png.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace {

// The picture, the byte count and the thumbnail's scale all derive from these two, so a change
// here alters what each benchmark measures.
constexpr int kWidth = 2208;
constexpr int kHeight = 1242;

// Smooth gradients with a little noise, like a photo-ish capture: neither flat nor random.
const engine::Image& capture() {
    // Built on the first call and kept until exit, so the benchmarks share one picture and pay for
    // its pixels once.
    static const engine::Image image = [] {
        engine::Image out(kWidth, kHeight);
        // The fixed seed repeats the same noise from run to run, which keeps timings and PNG sizes
        // comparable.
        std::mt19937 random(2208);
        std::uniform_int_distribution<int> noise(-6, 6);
        auto channel = [&](double v) {
            // Clamped before narrowing: a base of 0 with noise -6 would otherwise wrap to 250 and
            // put a bright speck in a dark area.
            return static_cast<std::uint8_t>(std::clamp(static_cast<int>(v) + noise(random), 0, 255));
        };
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const double fx = double(x) / kWidth, fy = double(y) / kHeight;
                out.setPixel(x, y, {channel(255 * fx), channel(255 * fy),
                                    channel(128 + 100 * std::sin(6.0 * fx + 4.0 * fy)), 255});
            }
        }
        return out;
    }();
    return image;
}

const std::vector<std::uint8_t>& encodedCapture() {
    static const std::vector<std::uint8_t> bytes = [] {
        auto result = engine::Png::encode(capture());
        if (!result) std::abort();
        return std::move(result).value();
    }();
    return bytes;
}

void pixelsProcessed(benchmark::State& state) {
    // Counts the full picture's raw RGBA, 2208 * 1242 * 4 = 10,969,344 bytes an iteration, not the
    // PNG's size; the thumbnail run is credited with the same amount although its output is
    // smaller.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight * 4);
}

void BM_PngDecodeCapture(benchmark::State& state) {
    // Fetched ahead of the loop so that drawing and encoding the picture stay out of the timing.
    const auto& bytes = encodedCapture();
    for (auto _ : state) {
        engine::PngDecodeResult result = engine::Png::decode(bytes);
        if (!result) state.SkipWithError(result.error.c_str());
        benchmark::DoNotOptimize(result.image->bytes().data());
    }
    pixelsProcessed(state);
    state.counters["png_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_PngDecodeCapture)->Unit(benchmark::kMillisecond);

// The gallery's thumbnail of a saved capture: the file streamed and downsampled to 352 px wide.
void BM_PngDecodeCaptureFileAtThumbnail(benchmark::State& state) {
    // The process id keeps two runs at the same time from sharing a file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("bench-png-" + std::to_string(::getpid()) + ".png");
    if (!engine::Png::writeFile(capture(), file)) std::abort();
    for (auto _ : state) {
        // 352 / 2208 is about 0.159, which takes the height of 1242 to 198. Opening and reading
        // the file is part of the measured time.
        engine::PngDecodeResult result = engine::Png::decodeFileAtScale(file, 352.0 / kWidth);
        if (!result) state.SkipWithError(result.error.c_str());
        benchmark::DoNotOptimize(result.image->bytes().data());
    }
    std::filesystem::remove(file);
    pixelsProcessed(state);
}
BENCHMARK(BM_PngDecodeCaptureFileAtThumbnail)->Unit(benchmark::kMillisecond);

void BM_PngEncodeCapture(benchmark::State& state) {
    const engine::Image& image = capture();
    // Benchmark arguments are plain integers, so the enumerator passed to Arg is cast back here.
    const auto compression = static_cast<engine::PngCompression>(state.range(0));
    std::size_t size = 0;
    for (auto _ : state) {
        auto result = engine::Png::encode(image, compression);
        if (!result) {
            state.SkipWithError(result.error().c_str());
            // SkipWithError does not leave the loop body by itself; without the break, the failed
            // result would be read below.
            break;
        }
        size = result->size();
        benchmark::DoNotOptimize(result->data());
    }
    pixelsProcessed(state);
    state.counters["png_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_PngEncodeCapture)
    ->ArgName("compression")
    ->Arg(static_cast<int>(engine::PngCompression::Fast))
    ->Arg(static_cast<int>(engine::PngCompression::Small))
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
