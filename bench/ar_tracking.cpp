// The page tracker's figures on synthetic 640x480 camera pictures of the book's ten pages (all
// ten trained, with their tilted views), one core. Prints the two tables of bench/README.md: the
// tracker's steady figures, then the conditions a child's hands make (shake, a fast slide in, a
// hand over the page, glare, steep tilt, a far page, a curled page, JPEG).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "engine/ar/PageAlignment.h"
#include "engine/ar/PageTracker.h"
#include "engine/ar/HammingMatcher.h"
#include "bench/support/DropOuts.h"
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

// Where the app draws content standing at a point of the page (0 to 1 across and down): the
// pose's plane moved by the page's surface, as the image target places it.
cv::Point2f contentSeen(const PagePose& pose, const PageSurface& surface, const TrainedPage& page, cv::Point2d at) {
    const cv::Size2d size = page.sizeMeters();
    const double x = (at.x - 0.5) * size.width, y = (at.y - 0.5) * size.height;
    const auto o = surface.offsetAt(x, y);
    const cv::Vec3d c = pose.rotation * cv::Vec3d(x + o[0], y + o[1], o[2]) + pose.translation;
    return {static_cast<float>(kCamera.fx * c[0] / c[2] + kCamera.cx), static_cast<float>(kCamera.fy * c[1] / c[2] + kCamera.cy)};
}
cv::Point2f seenThrough(const cv::Matx33d& homography, const TrainedPage& page, cv::Point2d at) {
    const cv::Vec3d p = homography * cv::Vec3d(at.x * page.image.cols, at.y * page.image.rows, 1);
    return {static_cast<float>(p[0] / p[2]), static_cast<float>(p[1] / p[2])};
}

// Tracked here and now: the page's state, and its corners within a few pixels of the truth.
bool trackedRight(const PageTracker& t, int page, const synthetic::Frame& f, double within = 4) {
    return t.tracks()[static_cast<std::size_t>(page)].state == PageState::Tracked && meanCornerError(corners(t, page), f.corners) <= within;
}

// Frames a fresh tracker takes to find the page in the views `view(i)` once it is wholly in
// them (0: the first such frame), or -1 when not within `limit` frames of that.
template <typename ViewAt>
int framesToFind(const std::shared_ptr<PageDatabase>& db, const synthetic::Camera& camera, int page, ViewAt view, int limit,
                 std::uint64_t seed) {
    PageTracker tracker(db);
    int inView = -1;
    for (int i = 0; i < 400; ++i) {
        const auto f = camera.shoot(view(i), seed + static_cast<std::uint64_t>(i));
        tracker.process(f.gray, kCamera);
        if (inView < 0 && whollyIn(f.corners)) inView = i;
        if (inView >= 0 && trackedRight(tracker, page, f, 6)) return i - inView;
        if (inView >= 0 && i - inView >= limit) return -1;
    }
    return -1;
}

std::string foundText(const std::vector<int>& frames, int within) {
    int found = 0, worst = 0;
    for (int f : frames)
        if (f >= 0 && f <= within) ++found, worst = std::max(worst, f);
    char text[160];
    std::snprintf(text, sizeof text, "%d of %zu within %d frames (worst %d)", found, frames.size(), within, worst);
    std::string out = text;
    out += "; frames:";
    for (int f : frames) out += f < 0 ? " -" : " " + std::to_string(f);
    return out;
}

// The first table: tracking, detection and the found rate.
void steadyFigures(const std::shared_ptr<PageDatabase>& db, const std::vector<cv::Mat>& pictures, const std::vector<synthetic::Camera>& cameras) {
    // 1. A moving page for 10 s at 30 fps that ends where it began; it is tracked from frame 1.
    std::vector<double> trackMs, allMs, error;
    std::array<cv::Point2f, 4> first{}, last{};
    {
        PageTracker tracker(db);
        for (int i = 0; i <= 300; ++i) {
            const double t = i / 30.0, w = 2 * CV_PI * t / 10;
            const synthetic::View v{.tilt = 30 + 15 * std::sin(w), .yaw = 10 * std::sin(2 * w), .turn = 8 * std::sin(w),
                                    .distance = 0.5 + 0.1 * std::sin(w), .offsetX = 0.04 * std::sin(3 * w), .noise = 2};
            const auto f = cameras[5].shoot(v, static_cast<std::uint64_t>(i));
            const auto a = Clock::now();
            tracker.process(f.gray, kCamera);
            const double d = ms(a, Clock::now());
            if (tracker.tracks()[5].state != PageState::Tracked) continue;
            if (i > 0) {
                allMs.push_back(d);
                if (!tracker.searched()) trackMs.push_back(d);
            }
            error.push_back(meanCornerError(corners(tracker, 5), f.corners));
            if (i == 0) first = corners(tracker, 5);
            if (i == 300) last = corners(tracker, 5);
        }
    }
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
            cv::Point2f mean(0, 0);
            for (const auto& s : seen) mean += s[static_cast<std::size_t>(c)];
            mean *= 1.0f / static_cast<float>(seen.size());
            for (const auto& s : seen) sum += std::pow(cv::norm(s[static_cast<std::size_t>(c)] - mean), 2);
        }
        jitter = std::sqrt(sum / (4.0 * seen.size()));
    }

    // 3. Detection and the found rate: fresh trackers on random views over the ten pages.
    std::vector<double> detectMs, enlargedMs;
    int found = 0, wrong = 0, trials = 0;
    {
        std::mt19937 rng(3);
        std::uniform_real_distribution<double> u(0, 1);
        for (int i = 0; i < 200; ++i) {
            const int page = i % 10;
            const synthetic::View v{.tilt = 60 * u(rng), .turn = 360 * u(rng), .distance = 0.3 + 0.5 * u(rng),
                                    .offsetX = 0.03 * (u(rng) - 0.5), .offsetY = 0.03 * (u(rng) - 0.5),
                                    .defocus = 1.2 * u(rng), .blur = 8 * u(rng), .noise = 3};
            const auto f = cameras[static_cast<std::size_t>(page)].shoot(v, static_cast<std::uint64_t>(1000 + i));
            if (!whollyIn(f.corners)) continue;
            ++trials;
            PageTracker tracker(db);
            const auto a = Clock::now();
            tracker.process(f.gray, kCamera);
            detectMs.push_back(ms(a, Clock::now()));
            PageDetector detector(*db);
            const auto b = Clock::now();
            detector.detect(detector.enlargedFeatures(f.gray), f.gray, {});
            enlargedMs.push_back(ms(b, Clock::now()));
            for (int p = 0; p < 10; ++p)
                if (tracker.tracks()[static_cast<std::size_t>(p)].state == PageState::Tracked) (p == page ? found : wrong)++;
        }
    }
    // 4. Desks without pages.
    int falseFinds = 0;
    {
        PageTracker tracker(db);
        for (int i = 0; i < 200; ++i) {
            const synthetic::Camera desk(pictures[0], 0.2, kCamera, synthetic::desk({640, 480}, 500u + static_cast<unsigned>(i) / 4));
            tracker.process(desk.empty({.defocus = (i % 3) * 0.7, .blur = (i % 4) * 2.0, .noise = 3}, static_cast<std::uint64_t>(i)), kCamera);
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
            const double x = phase < 20 ? 0 : phase < 50 ? 0.015 * (phase - 20) : phase < 60 ? 0.45 : phase < 90 ? 0.45 - 0.015 * (phase - 60) : 0;
            const auto f = cameras[7].shoot({.tilt = 25, .distance = 0.45, .offsetX = x}, static_cast<std::uint64_t>(i));
            tracker.process(f.gray, kCamera);
            const bool tracked = tracker.tracks()[7].state == PageState::Tracked;
            if (whollyOut(f.corners)) {
                away = true;
                shownAfterLeaving += tracked;
                sinceBack = -1;
            } else if (away && whollyIn(f.corners)) {
                if (sinceBack < 0) sinceBack = 0;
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
        const synthetic::Camera withSecond(pictures[8], 0.20, kCamera, cameras[2].shoot(leftView, 1).gray);
        for (int phase = 0; phase < 2 * PageTracker::kSearchEvery; ++phase) {
            PageTracker tracker(db);
            int i = 0;
            for (; i < 5 + phase; ++i) tracker.process(cameras[2].shoot({.tilt = 20, .distance = 0.6, .offsetX = -0.12}, static_cast<std::uint64_t>(i)).gray, kCamera);
            const int laid = i;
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
    std::printf("| the same in the picture enlarged twice (every other search while nothing is found) | | %.1f ms median, %.1f ms p95 |\n",
                quantile(enlargedMs, 0.5), quantile(enlargedMs, 0.95));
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
}

// The second table: the conditions a child's hands make.
void conditionFigures(const std::shared_ptr<PageDatabase>& db, const std::vector<synthetic::Camera>& cameras) {
    // The conditions a child's hands make. Each is told apart in the table below.
    std::printf("\n| condition | goal | measured |\n|---|---|---|\n");
    const double pxPerMeter = kCamera.fx / 0.45;  // at the shake's distance
    // A. Hand shake: 8 s of the page going round an ellipse at 2.5 turns a second, 19-33 px a
    // frame, turning and tipping a few degrees with it, with the motion blur of an exposure of
    // half a frame (1/60 s, a room's light) along the way. Once every frame, and once every other
    // frame as a tracker sees it that falls behind the camera (38-66 px between its frames).
    for (const int every : {1, 2, 3}) {
        double worstShare = 1;
        int worstDrops = 0, worstGap = 0;
        std::vector<double> shakeError;
        for (const int page : {1, 5, 9}) {
            PageTracker tracker(db);
            benchsupport::DropOuts run;
            int frames = 0;
            for (int i = 0; i < 240; i += every, ++frames) {
                const double a = 2 * CV_PI * 2.5 * i / 30.0, da = 2 * CV_PI * 2.5 / 30.0;
                const double dx = -63 * std::sin(a) * da, dy = 36 * std::cos(a) * da;  // pixels a camera frame
                const synthetic::View v{.tilt = 25 + 6 * std::sin(a + 1), .yaw = 4 * std::sin(a * 0.5), .turn = 5 * std::sin(a),
                                        .distance = 0.45 + 0.02 * std::sin(a * 0.7), .offsetX = 63 * std::cos(a) / pxPerMeter,
                                        .offsetY = 36 * std::sin(a) / pxPerMeter, .blur = 0.5 * std::hypot(dx, dy),
                                        .blurAngle = std::atan2(dy, dx) * 180 / CV_PI, .noise = 3};
                const auto f = cameras[static_cast<std::size_t>(page)].shoot(v, 7000u + static_cast<std::uint64_t>(i));
                tracker.process(f.gray, kCamera);
                const bool now = trackedRight(tracker, page, f);
                if (now) shakeError.push_back(meanCornerError(corners(tracker, page), f.corners));
                run.frame(now);
            }
            worstShare = std::min(worstShare, static_cast<double>(run.tracked()) / frames);
            worstDrops = std::max(worstDrops, run.drops());
            worstGap = std::max(worstGap, run.longestGap());
        }
        std::printf("| hand shake, 19-33 px a camera frame, 8 s, pages 2, 6, 10, %s | >= 95 %% tracked, <= 1 drop-out, back within 3 "
                    "frames | worst page %.1f %% tracked, %d drop-outs, longest %d frames; corner error p95 %.2f px |\n",
                    every == 1 ? "every frame" : every == 2 ? "every other frame" : "every third frame", 100 * worstShare, worstDrops, worstGap, quantile(shakeError, 0.95));
    }
    // B. A page sliding in fast from outside the picture (30 px a frame, blurred over half of
    // it), then held still.
    {
        std::vector<int> frames;
        for (int run = 0; run < 6; ++run) {
            const int page = run;
            const double sign = run % 2 ? -1 : 1;  // from the right or the left
            const bool vertical = run >= 4;
            frames.push_back(framesToFind(db, cameras[static_cast<std::size_t>(page)], page, [&](int i) {
                const double travel = std::max(0.0, 420.0 - 30.0 * i) / pxPerMeter;
                return synthetic::View{.tilt = 20, .turn = 5.0 * run, .distance = 0.45, .offsetX = vertical ? 0 : sign * travel,
                                       .offsetY = vertical ? sign * travel * 0.8 : 0, .blur = 30.0 * i < 420 ? 15.0 : 0.0,
                                       .blurAngle = vertical ? 90.0 : 0.0, .noise = 3};
            }, 30, 8000u + 100u * static_cast<std::uint64_t>(run)));
        }
        std::printf("| page sliding in fast (30 px a frame), frames after wholly in view | <= 2 frames | %s |\n", foundText(frames, 2).c_str());
    }
    // C. A hand over 34-40 % of the page when it first appears, moving a little.
    {
        std::vector<int> frames;
        for (int run = 0; run < 9; ++run) {
            const double share = 0.34 + 0.03 * (run % 3);
            frames.push_back(framesToFind(db, cameras[static_cast<std::size_t>(run)], run, [&](int i) {
                return synthetic::View{.tilt = 20, .turn = 10.0 * run, .distance = 0.45, .offsetX = 0.002 * std::sin(i * 0.4), .noise = 3,
                                       .hand = share + 0.01 * std::sin(i * 0.3)};
            }, 90, 9000u + 100u * static_cast<std::uint64_t>(run)));
        }
        std::printf("| a hand over 34-40 %% of the page when it first appears | found within 10 frames | %s |\n", foundText(frames, 10).c_str());
    }
    // D. One large glare spot (nearly half the page across) on each page.
    {
        std::vector<int> frames;
        for (int page = 0; page < 10; ++page)
            frames.push_back(framesToFind(db, cameras[static_cast<std::size_t>(page)], page, [&](int) {
                return synthetic::View{.tilt = 25, .turn = 7.0 * page, .distance = 0.45, .noise = 3, .glare = 0.22,
                                       .glareAt = {0.35 + 0.03 * page, 0.3 + 0.04 * page}};
            }, 30, 10000u + 100u * static_cast<std::uint64_t>(page)));
        std::printf("| one large glare spot (nearly half the page across) | found | %s |\n", foundText(frames, 10).c_str());
    }
    // E. Tilted 70-75 degrees when it first appears.
    {
        std::vector<int> frames;
        for (int run = 0; run < 9; ++run) {
            const double tilt = 70 + 2.5 * (run % 3);
            frames.push_back(framesToFind(db, cameras[static_cast<std::size_t>(run)], run, [&](int) {
                return synthetic::View{.tilt = tilt, .turn = 15.0 * run, .distance = 0.35, .noise = 3};
            }, 30, 11000u + 100u * static_cast<std::uint64_t>(run)));
        }
        std::printf("| tilt 70-75° when it first appears | found | %s |\n", foundText(frames, 10).c_str());
    }
    // F. A far page, 60-70 px wide.
    {
        std::vector<int> frames;
        for (int run = 0; run < 6; ++run) {
            const double width = 60 + 2 * run;
            frames.push_back(framesToFind(db, cameras[static_cast<std::size_t>(run + 2)], run + 2, [&](int) {
                return synthetic::View{.tilt = 20, .turn = 30.0 * run, .distance = kCamera.fx * 0.20 / width, .noise = 3};
            }, 30, 12000u + 100u * static_cast<std::uint64_t>(run)));
        }
        std::printf("| a far page 60-70 px wide | found, 6 of 6 | %s |\n", foundText(frames, 10).c_str());
    }
    // G. A curled page (its right edge 2.5 cm off the desk) moving gently, and the same page flat:
    // where the app draws content standing on the page (a 5 x 5 grid over it), through the pose
    // and the page's surface as the image target places it, against where that spot of the page
    // really is in the picture. The pose alone and the homography alone beside it.
    for (const double curl : {0.025, 0.0}) {
        std::vector<double> drawn, poseAlone, homographyAlone, frameMs;
        int trackedFrames = 0, bentFrames = 0;
        PageTracker tracker(db);
        for (int i = 0; i < 150; ++i) {
            const double w = 2 * CV_PI * i / 150.0;
            const synthetic::View v{.tilt = 30 + 10 * std::sin(w), .yaw = 8 * std::sin(2 * w), .turn = 6 * std::sin(w),
                                    .distance = 0.45, .offsetX = 0.03 * std::sin(w), .noise = 2, .curl = curl};
            const auto& camera = cameras[3];
            const auto f = camera.shoot(v, 13000u + static_cast<std::uint64_t>(i));
            const auto began = Clock::now();
            tracker.process(f.gray, kCamera);
            if (i > 0 && !tracker.searched()) frameMs.push_back(ms(began, Clock::now()));
            const PageTrack& track = tracker.tracks()[3];
            if (track.state != PageState::Tracked) continue;
            ++trackedFrames;
            bentFrames += !track.surface.flat();
            const TrainedPage& trained = tracker.pages().pages()[3];
            for (int g = 0; g < 25; ++g) {
                const cv::Point2d at(0.1 + 0.2 * (g % 5), 0.1 + 0.2 * (g / 5));
                const cv::Point2f truth = camera.where(v, at);
                homographyAlone.push_back(cv::norm(seenThrough(track.homography, trained, at) - truth));
                poseAlone.push_back(cv::norm(contentSeen(track.pose, {}, trained, at) - truth));
                drawn.push_back(cv::norm(contentSeen(track.pose, track.surface, trained, at) - truth));
            }
        }
        // Then held still for 60 frames, fresh sensor noise each: how much the drawn grid shakes.
        std::vector<std::vector<cv::Point2f>> still(25);
        for (int i = 0; i < 60; ++i) {
            const synthetic::View v{.tilt = 30, .distance = 0.45, .noise = 2, .curl = curl};
            tracker.process(cameras[3].shoot(v, 13500u + static_cast<std::uint64_t>(i)).gray, kCamera);
            const PageTrack& track = tracker.tracks()[3];
            if (track.state != PageState::Tracked) continue;
            for (int g = 0; g < 25; ++g)
                still[static_cast<std::size_t>(g)].push_back(
                    contentSeen(track.pose, track.surface, tracker.pages().pages()[3], {0.1 + 0.2 * (g % 5), 0.1 + 0.2 * (g / 5)}));
        }
        double spread = 0;
        std::size_t points = 0;
        for (const auto& seen : still) {
            cv::Point2f mean(0, 0);
            for (const auto& p : seen) mean += p;
            mean *= 1.0f / static_cast<float>(std::max<std::size_t>(1, seen.size()));
            for (const auto& p : seen) spread += std::pow(cv::norm(p - mean), 2), ++points;
        }
        std::printf("| %s, content on a 5 x 5 grid, as drawn | %s | %.2f px p95, %.2f px median, worst %.1f px (%d of 150 frames "
                    "tracked, %d bent); the pose alone %.2f px p95, the homography alone %.2f px p95; held still, jitter %.3f px RMS; tracking %.1f ms median, %.1f ms p95 |\n",
                    curl > 0 ? "a curled page (2.5 cm)" : "the same page flat", curl > 0 ? "<= 2 px p95" : "no worse than the pose alone",
                    quantile(drawn, 0.95), quantile(drawn, 0.5), quantile(drawn, 1.0), trackedFrames, bentFrames,
                    quantile(poseAlone, 0.95), quantile(homographyAlone, 0.95), std::sqrt(spread / static_cast<double>(std::max<std::size_t>(1, points))),
                    quantile(frameMs, 0.5), quantile(frameMs, 0.95));
    }
    // H. JPEG: the found rate's views compressed at quality 40-70, and a moving page at 50.
    {
        std::mt19937 rng(3);
        std::uniform_real_distribution<double> u(0, 1);
        int jpegFound = 0, jpegWrong = 0, jpegTrials = 0;
        for (int i = 0; i < 100; ++i) {
            const int page = i % 10;
            const synthetic::View v{.tilt = 60 * u(rng), .turn = 360 * u(rng), .distance = 0.3 + 0.5 * u(rng),
                                    .offsetX = 0.03 * (u(rng) - 0.5), .offsetY = 0.03 * (u(rng) - 0.5),
                                    .defocus = 1.2 * u(rng), .blur = 8 * u(rng), .noise = 3, .jpeg = 40 + 10 * (i % 4)};
            const auto f = cameras[static_cast<std::size_t>(page)].shoot(v, static_cast<std::uint64_t>(14000 + i));
            if (!whollyIn(f.corners)) continue;
            ++jpegTrials;
            PageTracker tracker(db);
            tracker.process(f.gray, kCamera);
            for (int p = 0; p < 10; ++p)
                if (tracker.tracks()[static_cast<std::size_t>(p)].state == PageState::Tracked) (p == page ? jpegFound : jpegWrong)++;
        }
        std::vector<double> jpegError;
        PageTracker tracker(db);
        for (int i = 0; i < 150; ++i) {
            const double w = 2 * CV_PI * i / 150.0;
            const synthetic::View v{.tilt = 30 + 15 * std::sin(w), .yaw = 10 * std::sin(2 * w), .turn = 8 * std::sin(w),
                                    .distance = 0.5 + 0.1 * std::sin(w), .offsetX = 0.04 * std::sin(3 * w), .noise = 2, .jpeg = 50};
            const auto f = cameras[6].shoot(v, 15000u + static_cast<std::uint64_t>(i));
            tracker.process(f.gray, kCamera);
            if (tracker.tracks()[6].state == PageState::Tracked) jpegError.push_back(meanCornerError(corners(tracker, 6), f.corners));
        }
        std::printf("| JPEG at quality 40-70: found, tilt <= 60°, 0.3-0.8 m, defocus, blur <= 8 px; moving page at 50 | "
                    ">= 95 %%, 0 wrong; <= 0.5 px median | %.1f %% of %d, %d wrong; corner error %.2f px median, %.2f px p95 "
                    "(%zu of 150 frames tracked) |\n",
                    100.0 * jpegFound / jpegTrials, jpegTrials, jpegWrong, quantile(jpegError, 0.5), quantile(jpegError, 0.95),
                    jpegError.size());
    }
}

} // namespace

// `bench_ar_tracking conditions` prints only the second table.
int main(int argc, char** argv) {
    const bool onlyConditions = argc > 1 && std::string(argv[1]) == "conditions";
    cv::setNumThreads(1);
    auto db = std::make_shared<PageDatabase>();
    std::vector<cv::Mat> pictures;
    const auto trainBegan = Clock::now();
    for (int i = 1; i <= 10; ++i) {
        pictures.push_back(synthetic::loadPage("Pagina" + std::to_string(i)));
        if (auto added = db->add({"Pagina" + std::to_string(i), pictures.back(), 0.20}); !added)
            std::fprintf(stderr, "Pagina%d cannot be tracked: %s\n", i, added.error().c_str());
    }
    std::printf("training 10 pages: %.0f ms, %zu descriptors, matcher %s\n", ms(trainBegan, Clock::now()), db->featureCount(),
                hammingPathName(db->pages().front().matcher.path()));
    std::vector<synthetic::Camera> cameras;
    for (int i = 0; i < 10; ++i) cameras.emplace_back(pictures[static_cast<std::size_t>(i)], 0.20, kCamera, synthetic::desk({640, 480}, 50u + i));

    if (!onlyConditions) steadyFigures(db, pictures, cameras);
    conditionFigures(db, cameras);
    return 0;
}
