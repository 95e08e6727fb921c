// The cost of one new point of a stroke's smoothing at a given stroke length: the incremental
// path (only the curves the point changes) against the full rebuild of every curve, for the path
// alone and for a Line, whose renderer's vertices are written too. Goal: at 2,000 points at least
// 50x faster, and flat from 100 to 10,000 points.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/media/LineRenderer.h"
#include "painting/BezierPath.h"
#include "painting/Line.h"

namespace {

constexpr int kBlock = 64;  // points added per timed run of the incremental path

// A wavy scribble with points about 0.06 apart, as a finger leaves them.
engine::Vec3 strokePoint(int i) { return {i * 0.06f, std::sin(i * 0.2f) * 1.5f, 0}; }

std::vector<engine::Vec3> stroke(int n) {
    std::vector<engine::Vec3> points;
    for (int i = 0; i < n; ++i) points.push_back(strokePoint(i));
    return points;
}

void BM_FullRebuildPerPoint(benchmark::State& state) {
    const auto points = stroke(static_cast<int>(state.range(0)));
    meadow::BezierPath path;
    for (auto _ : state) {
        path.Interpolate(points, meadow::Line::kBezierScale);
        benchmark::DoNotOptimize(path.GetDrawingPoints2());
    }
}

void BM_IncrementalPerPoint(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    meadow::BezierPath grown;
    for (int i = 0; i < n; ++i) grown.AddPoint(strokePoint(i), meadow::Line::kBezierScale);
    for (auto _ : state) {
        // Not timed: the copy, and its first point, which grows the copy's full vectors as a
        // stroke's own vectors grow (doubling, so rarely).
        meadow::BezierPath path = grown;
        path.AddPoint(strokePoint(n), meadow::Line::kBezierScale);
        const auto begin = std::chrono::steady_clock::now();
        for (int k = 1; k <= kBlock; ++k) path.AddPoint(strokePoint(n + k), meadow::Line::kBezierScale);
        benchmark::DoNotOptimize(path.drawingPoints().data());
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(spent.count() / kBlock);
    }
}

// A Line as the canvas feeds it: every vertex rebuilt and written to the renderer per point.
void BM_LineFullRebuildPerPoint(benchmark::State& state) {
    const auto points = stroke(static_cast<int>(state.range(0)));
    engine::World world;
    auto& o = world.createObject("Line");
    o.addComponent<engine::LineRenderer>();
    auto& line = o.addComponent<meadow::Line>();
    meadow::BezierPath path;
    for (auto _ : state) {
        path.Interpolate(points, meadow::Line::kBezierScale);
        line.SetLinePoints(path.GetDrawingPoints2());
        benchmark::DoNotOptimize(line.lineRenderer->positions.data());
    }
}

// Line::AddPoint: the incremental path, and only the renderer's vertices it changes.
void BM_LineIncrementalPerPoint(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::World world;
    auto& o = world.createObject("Line");
    o.addComponent<engine::LineRenderer>();
    auto& line = o.addComponent<meadow::Line>();
    for (auto _ : state) {
        // Not timed: a new stroke grown to its length.
        line.Init();
        for (int i = 0; i <= n; ++i) line.AddPoint(strokePoint(i));
        const auto begin = std::chrono::steady_clock::now();
        for (int k = 1; k <= kBlock; ++k) line.AddPoint(strokePoint(n + k));
        benchmark::DoNotOptimize(line.lineRenderer->positions.data());
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(spent.count() / kBlock);
    }
}

} // namespace

BENCHMARK(BM_LineFullRebuildPerPoint)->Arg(100)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineIncrementalPerPoint)->Arg(100)->Arg(2000)->Arg(10000)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRebuildPerPoint)->Arg(100)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IncrementalPerPoint)->Arg(100)->Arg(2000)->Arg(10000)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
