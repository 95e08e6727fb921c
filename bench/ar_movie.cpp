// The page tracker on a camera movie with its true poses beside it (tools/content/make_ar_movies.py,
// MOVIE.poses.csv), every frame in step as headless runs track:
//
//     bench_ar_movie MOVIE [PAGE]        (PAGE: the book page filmed, default Pagina2)
//
// Prints, over the frames where the page is wholly in the picture, the share tracked (corners
// within 4 px of the truth at 640 across, in proportion at other sizes), the drop-outs, the longest
// of them, the corner error and the time a frame takes.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include "bench/support/DropOuts.h"
#include "engine/ar/FrameTracker.h"
#include "engine/media/Png.h"

namespace {

using namespace engine;

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(std::min<double>(static_cast<double>(v.size() - 1), q * static_cast<double>(v.size() - 1) + 0.5))];
}

// One line of the poses file: frame, rotation (9), translation (3), corners TL TR BR BL (8).
std::vector<double> values(const std::string& line) {
    std::vector<double> out;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) out.push_back(std::stod(cell));
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_ar_movie MOVIE [PAGE]\n");
        return 2;
    }
    const std::string movie = argv[1], page = argc > 2 ? argv[2] : "Pagina2";
    auto picture = Png::decodeFile(std::string(MEADOW_SOURCE_DIR) + "/content/Resources/Imagens/Livro/" + page + ".png");
    if (!picture) {
        std::fprintf(stderr, "no page picture %s\n", page.c_str());
        return 1;
    }
    auto tracker = FrameTracker::train({{page, std::make_shared<const Image>(std::move(*picture.image)), 0.20f}});
    std::ifstream poses(movie.substr(0, movie.rfind('.')) + ".poses.csv");
    cv::VideoCapture capture(movie);
    std::string line;
    if (!tracker || !capture.isOpened() || !std::getline(poses, line)) {
        std::fprintf(stderr, "cannot open %s, its poses or the tracker\n", movie.c_str());
        return 1;
    }
    int frames = 0, inView = 0;
    benchsupport::DropOuts run;
    std::vector<double> error, ms;
    for (cv::Mat bgr; capture.read(bgr) && std::getline(poses, line); ++frames) {
        const std::vector<double> truth = values(line);
        cv::Mat rgba;
        cv::cvtColor(bgr, rgba, cv::COLOR_BGR2RGBA);
        const auto image = Image::fromPixels(rgba.cols, rgba.rows, {rgba.data, rgba.total() * 4});
        const auto began = std::chrono::steady_clock::now();
        const auto reports = tracker->process(*image, CameraIntrinsics::assumed(rgba.cols, rgba.rows));
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
        bool whole = true;
        double e = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const double x = truth[13 + 2 * k], y = truth[14 + 2 * k];
            whole &= x >= 0 && y >= 0 && x < rgba.cols && y < rgba.rows;
            e += std::hypot(reports[0].corners[k].x - x, reports[0].corners[k].y - y) / 4;
        }
        if (!whole) continue;
        ++inView;
        const bool now = reports[0].state == PageState::Tracked && e <= 4.0 * rgba.cols / 640;
        if (now) error.push_back(e);
        run.frame(now);
    }
    std::printf("%s: %d frames, %d with the page wholly in view: %.1f %% tracked, %d drop-outs, the longest %d frames; "
                "corner error %.2f px median, %.2f px p95; %.1f ms a frame median, %.1f ms p95\n",
                movie.c_str(), frames, inView, inView ? 100.0 * run.tracked() / inView : 0.0, run.drops(), run.longestGap(), quantile(error, 0.5),
                quantile(error, 0.95), quantile(ms, 0.5), quantile(ms, 0.95));
    return 0;
}
