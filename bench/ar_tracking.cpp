// The page tracker's figures on synthetic 640x480 camera pictures of the book's ten pages (all
// ten trained, with their tilted views), one core. Prints the table of bench/README.md.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <random>
#include <vector>

#include <opencv2/core.hpp>

#include "engine/ar/PageAlignment.h"
#include "engine/ar/PageTracker.h"
#include "engine/ar/HammingMatcher.h"
#include "tests/support/SyntheticCamera.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

// The same intrinsics make the pictures and go to the tracker, so the corner errors contain no
// calibration mismatch.
const CameraIntrinsics kCamera = CameraIntrinsics::assumed(640, 480);

double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(std::min<double>(v.size() - 1, q * (v.size() - 1) + 0.5))];
}

// The page number counts from 0 and indexes pages and tracks alike, so 5 is Pagina6. Callers first
// check that the page is tracked.
std::array<cv::Point2f, 4> corners(const PageTracker& t, int page) {
    return projectCorners(t.pages().pages()[static_cast<std::size_t>(page)], t.tracks()[static_cast<std::size_t>(page)].homography);
}
// Pairs the corners by index, so both arrays must list them in the same order. One corner 2 px off
// and three exact give 0.5.
double meanCornerError(const std::array<cv::Point2f, 4>& a, const std::array<cv::Point2f, 4>& b) {
    double s = 0;
    for (int i = 0; i < 4; ++i) s += cv::norm(a[static_cast<std::size_t>(i)] - b[static_cast<std::size_t>(i)]);
    return s / 4;
}
bool whollyIn(const std::array<cv::Point2f, 4>& q) {
    for (const auto& p : q)
        if (p.x < 0 || p.y < 0 || p.x >= 640 || p.y >= 480) return false;
    return true;
}
// Looks at the right edge only, which is where run 5 pushes its page out. A page across the edge
// is neither wholly in nor wholly out.
bool whollyOut(const std::array<cv::Point2f, 4>& q) {
    for (const auto& p : q)
        if (p.x < 640) return false;
    return true;
}

} // namespace

int main() {
    // Keeps OpenCV's own parallel loops on one thread, so the times are for one core.
    cv::setNumThreads(1);
    auto db = std::make_shared<PageDatabase>();
    std::vector<cv::Mat> pictures;
    const auto trainBegan = Clock::now();
    for (int i = 1; i <= 10; ++i) {
        // Loading the picture falls inside the timed span, so the training figure includes it.
        pictures.push_back(synthetic::loadPage("Pagina" + std::to_string(i)));
        db->add({"Pagina" + std::to_string(i), pictures.back(), 0.20});
    }
    std::printf("training 10 pages: %.0f ms, %zu descriptors, matcher %s\n", ms(trainBegan, Clock::now()), db->featureCount(),
                hammingPathName(db->pages().front().matcher.path()));
    // Filled in page order, so cameras[n] shoots the page that the trackers know as n.
    std::vector<synthetic::Camera> cameras;
    for (int i = 0; i < 10; ++i) cameras.emplace_back(pictures[static_cast<std::size_t>(i)], 0.20, kCamera, synthetic::desk({640, 480}, 50u + i));

    // 1. A moving page for 10 s at 30 fps that ends where it began; it is tracked from frame 1.
    std::vector<double> trackMs, allMs, error;
    std::array<cv::Point2f, 4> first{}, last{};
    {
        PageTracker tracker(db);
        for (int i = 0; i <= 300; ++i) {
            // w goes from 0 to a full turn in 10 s, and each sine takes a whole multiple of it, so
            // frame 300 has the pose of frame 0. At frame 75, w is a quarter turn: tilt 45, yaw 0,
            // distance 0.6, offsetX -0.04.
            const double t = i / 30.0, w = 2 * CV_PI * t / 10;
            const synthetic::View v{.tilt = 30 + 15 * std::sin(w), .yaw = 10 * std::sin(2 * w), .turn = 8 * std::sin(w),
                                    .distance = 0.5 + 0.1 * std::sin(w), .offsetX = 0.04 * std::sin(3 * w), .noise = 2};
            const auto f = cameras[5].shoot(v, static_cast<std::uint64_t>(i));
            // The clock starts after the picture is made, so only the tracker is timed.
            const auto a = Clock::now();
            tracker.process(f.gray, kCamera);
            const double d = ms(a, Clock::now());
            if (tracker.tracks()[5].state != PageState::Tracked) continue;
            // Frame 0 finds the page from nothing, so its time is left out, though its corner
            // error counts.
            if (i > 0) {
                allMs.push_back(d);
                // Frames that also carried a search step go into allMs alone; the difference in
                // size between the two lists is printed as the number of such frames.
                if (!tracker.searched()) trackMs.push_back(d);
            }
            error.push_back(meanCornerError(corners(tracker, 5), f.corners));
            if (i == 0) first = corners(tracker, 5);
            if (i == 300) last = corners(tracker, 5);
        }
    }
    // Compares the tracker with itself and not with the true corners, so an offset present at both
    // ends cancels out.
    const double drift = meanCornerError(first, last);

    // 2. A still camera: the same view, new sensor noise each frame.
    double jitter = 0;
    {
        PageTracker tracker(db);
        std::vector<std::array<cv::Point2f, 4>> seen;
        for (int i = 0; i < 120; ++i) {
            tracker.process(cameras[2].shoot({.tilt = 30, .distance = 0.5, .noise = 2}, static_cast<std::uint64_t>(i)).gray, kCamera);
            if (tracker.tracks()[2].state == PageState::Tracked) seen.push_back(corners(tracker, 2));
        }
        double sum = 0;
        for (int c = 0; c < 4; ++c) {
            // Each corner is measured against its own mean over the run, so a constant error
            // doesn't count as jitter.
            cv::Point2f mean(0, 0);
            for (const auto& s : seen) mean += s[static_cast<std::size_t>(c)];
            mean *= 1.0f / static_cast<float>(seen.size());
            for (const auto& s : seen) sum += std::pow(cv::norm(s[static_cast<std::size_t>(c)] - mean), 2);
        }
        // RMS over four corners in each tracked frame: if every corner sat 0.03 px from its mean,
        // the result would be 0.03.
        jitter = std::sqrt(sum / (4.0 * seen.size()));
    }

    // 3. Detection and the found rate: fresh trackers on random views over the ten pages.
    std::vector<double> detectMs;
    int found = 0, wrong = 0, trials = 0;
    {
        // A fixed seed repeats the same views from run to run.
        std::mt19937 rng(3);
        std::uniform_real_distribution<double> u(0, 1);
        for (int i = 0; i < 200; ++i) {
            const int page = i % 10;
            // Braced initialisers are evaluated in order, so each field takes a fixed place in the
            // random sequence; adding or moving a draw changes the views that follow.
            const synthetic::View v{.tilt = 60 * u(rng), .turn = 360 * u(rng), .distance = 0.3 + 0.5 * u(rng),
                                    .offsetX = 0.03 * (u(rng) - 0.5), .offsetY = 0.03 * (u(rng) - 0.5),
                                    .defocus = 1.2 * u(rng), .blur = 8 * u(rng), .noise = 3};
            const auto f = cameras[static_cast<std::size_t>(page)].shoot(v, static_cast<std::uint64_t>(1000 + i));
            // Views that cut the page off are no trial, so the rate is over trials and not over
            // 200. The draws are already made by then, so skipping leaves later views alone.
            if (!whollyIn(f.corners)) continue;
            ++trials;
            // A new tracker for each view, so that every time is that of a first detection.
            PageTracker tracker(db);
            const auto a = Clock::now();
            tracker.process(f.gray, kCamera);
            detectMs.push_back(ms(a, Clock::now()));
            // Every tracked page counts, so one view can add to both found and wrong.
            for (int p = 0; p < 10; ++p)
                if (tracker.tracks()[static_cast<std::size_t>(p)].state == PageState::Tracked) (p == page ? found : wrong)++;
        }
    }
    // 4. Desks without pages.
    int falseFinds = 0;
    {
        PageTracker tracker(db);
        for (int i = 0; i < 200; ++i) {
            // The division gives a new desk every fourth frame, 50 in all, and each is seen at the
            // four blur lengths 0, 2, 4 and 6.
            const synthetic::Camera desk(pictures[0], 0.2, kCamera, synthetic::desk({640, 480}, 500u + static_cast<unsigned>(i) / 4));
            tracker.process(desk.empty({.defocus = (i % 3) * 0.7, .blur = (i % 4) * 2.0, .noise = 3}, static_cast<std::uint64_t>(i)), kCamera);
            // Counts pages, not frames: two pages seen on one empty desk add 2.
            for (const auto& t : tracker.tracks()) falseFinds += t.state == PageState::Tracked;
        }
    }
    // 5. Leaving and coming back, twice.
    int shownAfterLeaving = 0, worstReturn = 0;
    {
        PageTracker tracker(db);
        int sinceBack = -1;
        bool away = false;
        for (int i = 0; i < 240; ++i) {
            const double phase = std::fmod(i, 120.0);
            // One 120-frame cycle: still until 20, sliding right until 50 (0.015 * 30 = 0.45),
            // held until 60, sliding back until 90, still to the end. At 35 and at 75 the offset
            // is 0.225.
            const double x = phase < 20 ? 0 : phase < 50 ? 0.015 * (phase - 20) : phase < 60 ? 0.45 : phase < 90 ? 0.45 - 0.015 * (phase - 60) : 0;
            const auto f = cameras[7].shoot({.tilt = 25, .distance = 0.45, .offsetX = x}, static_cast<std::uint64_t>(i));
            tracker.process(f.gray, kCamera);
            const bool tracked = tracker.tracks()[7].state == PageState::Tracked;
            if (whollyOut(f.corners)) {
                away = true;
                shownAfterLeaving += tracked;
                // Resets the count for the next return; -1 means the page is not back yet.
                sinceBack = -1;
            } else if (away && whollyIn(f.corners)) {
                if (sinceBack < 0) sinceBack = 0;
                // Counts the frames missed since the page was whole again: tracked at once leaves
                // 0, missing the first two gives 2. The first tracked frame clears away and so
                // ends the count for this return.
                if (!tracked) worstReturn = std::max(worstReturn, sinceBack + 1);
                else away = false;
                ++sinceBack;
            }
        }
    }

    // 6. A second page laid beside the tracked one, at each phase of the periodic search: the
    // frames from its first picture to its first tracked frame.
    std::vector<double> secondAfter;
    {
        const synthetic::View leftView{.tilt = 20, .distance = 0.6, .offsetX = -0.12, .noise = 0};
        // A picture of page 2 takes the place of the desk behind page 8, so both pages are in
        // view, one left and one right. It is shot with noise 0, so the backdrop brings no frozen
        // noise along.
        const synthetic::Camera withSecond(pictures[8], 0.20, kCamera, cameras[2].shoot(leftView, 1).gray);
        // Each pass lays the second page down one frame later, so its arrival meets every offset
        // within the search period twice.
        for (int phase = 0; phase < 2 * PageTracker::kSearchEvery; ++phase) {
            PageTracker tracker(db);
            int i = 0;
            for (; i < 5 + phase; ++i) tracker.process(cameras[2].shoot({.tilt = 20, .distance = 0.6, .offsetX = -0.12}, static_cast<std::uint64_t>(i)).gray, kCamera);
            const int laid = i;
            // Stops at the first tracked frame or after 60. As i has moved past that frame by
            // then, a page found in its first picture gives 1.
            for (; i < laid + 60 && tracker.tracks()[8].state != PageState::Tracked; ++i)
                tracker.process(withSecond.shoot({.tilt = 20, .distance = 0.6, .offsetX = 0.12}, static_cast<std::uint64_t>(i)).gray, kCamera);
            secondAfter.push_back(tracker.tracks()[8].state == PageState::Tracked ? i - laid : NAN);
        }
    }

    std::printf("| what | goal | measured |\n|---|---|---|\n");
    std::printf("| tracking per frame (flow + alignment) | <= 6 ms median, <= 10 ms p95 | %.1f ms median, %.1f ms p95 (%zu frames) |\n",
                quantile(trackMs, 0.5), quantile(trackMs, 0.95), trackMs.size());
    std::printf("| the same, every frame counted: the search for other pages every %d frames, spread over %d and a frame for each page "
                "verified | <= 6 ms median, <= 10 ms p95 | %.1f ms median, %.1f ms p95, %.1f ms max (%zu of %zu frames carry a step) |\n",
                PageTracker::kSearchEvery,
                static_cast<int>(PageTracker::kLevelsPerStep.size()) + (9 + PageTracker::kPagesPerStep - 1) / PageTracker::kPagesPerStep, quantile(allMs, 0.5),
                quantile(allMs, 0.95), quantile(allMs, 1.0), allMs.size() - trackMs.size(), allMs.size());
    std::printf("| detection, 10 pages with tilted views | <= 30 ms | %.1f ms median, %.1f ms p95 |\n", quantile(detectMs, 0.5),
                quantile(detectMs, 0.95));
    std::printf("| corner error (moving page) | <= 0.5 px median, <= 1 px p95 | %.2f px median, %.2f px p95 |\n", quantile(error, 0.5),
                quantile(error, 0.95));
    std::printf("| jitter, still camera | <= 0.05 px RMS | %.3f px RMS |\n", jitter);
    std::printf("| drift over 10 s | <= 0.5 px | %.2f px |\n", drift);
    std::printf("| content hidden after the page leaves | the first frame without it | %d frames shown without the page |\n", shownAfterLeaving);
    std::printf("| content shown after the page returns | within 2 frames | worst %d frames |\n", worstReturn);
    std::printf("| found, tilt <= 60°, 0.3-0.8 m, defocus, blur <= 8 px | >= 95 %% | %.1f %% of %d |\n", 100.0 * found / trials, trials);
    std::printf("| wrong page, or page on a desk without pages | 0 in 200 frames | %d wrong of %d views; %d on 200 desk frames |\n", wrong,
                trials, falseFinds);
    std::printf("| a second page laid beside the tracked one, found after | | %.1f frames mean, %.0f worst (%zu phases) |\n",
                std::accumulate(secondAfter.begin(), secondAfter.end(), 0.0) / static_cast<double>(secondAfter.size()),
                quantile(secondAfter, 1.0), secondAfter.size());
    return 0;
}
