#include "engine/ar/PageBend.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int kVertices = PageBend::kColumns * PageBend::kRows;
constexpr double kFarOff = 25;   // camera pixels: a spot further from the plane is a flow failure
constexpr double kMisfit = 2.5;  // and one this far from the fitted grid too
constexpr std::size_t kMinSpots = 40;
constexpr double kMissed = 1.5;          // camera pixels: a spot this far off the plane is missed by it
constexpr std::size_t kMinExplained = 12;
constexpr float kFollow = 0.3f;          // of the change since the last frame, the share taken

struct Weights {
    int index[4];
    double weight[4];
};

Weights weightsAt(const TrainedPage& page, cv::Point2f p) {
    const double u = std::clamp(static_cast<double>(p.x) / page.image.cols * (PageBend::kColumns - 1), 0.0, PageBend::kColumns - 1.0);
    const double v = std::clamp(static_cast<double>(p.y) / page.image.rows * (PageBend::kRows - 1), 0.0, PageBend::kRows - 1.0);
    const int c = std::min(static_cast<int>(u), PageBend::kColumns - 2), r = std::min(static_cast<int>(v), PageBend::kRows - 2);
    const double fu = u - c, fv = v - r;
    const int i = r * PageBend::kColumns + c;
    return {{i, i + 1, i + PageBend::kColumns, i + PageBend::kColumns + 1},
            {(1 - fu) * (1 - fv), fu * (1 - fv), (1 - fu) * fv, fu * fv}};
}

// Least squares of the residuals with a smoothness term (second differences along rows and
// columns) that carries the grid over parts without spots, and a small pull towards no shift.
std::vector<cv::Point2f> fitGrid(const std::vector<Weights>& w, const std::vector<cv::Point2f>& residual, const std::vector<bool>& use) {
    cv::Mat normal(kVertices, kVertices, CV_64F, cv::Scalar(0)), rhs(kVertices, 2, CV_64F, cv::Scalar(0));
    double n = 0;
    for (std::size_t s = 0; s < w.size(); ++s) {
        if (!use[s]) continue;
        n += 1;
        for (int a = 0; a < 4; ++a) {
            for (int b = 0; b < 4; ++b) normal.at<double>(w[s].index[a], w[s].index[b]) += w[s].weight[a] * w[s].weight[b];
            rhs.at<double>(w[s].index[a], 0) += w[s].weight[a] * residual[s].x;
            rhs.at<double>(w[s].index[a], 1) += w[s].weight[a] * residual[s].y;
        }
    }
    const double smooth = 0.1 * n / kVertices, pull = 1e-3 * n / kVertices;
    const auto addSecondDifference = [&](int a, int b, int c) {
        const int idx[3] = {a, b, c};
        const double k[3] = {1, -2, 1};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) normal.at<double>(idx[i], idx[j]) += smooth * k[i] * k[j];
    };
    for (int r = 0; r < PageBend::kRows; ++r)
        for (int c = 1; c + 1 < PageBend::kColumns; ++c) addSecondDifference(r * PageBend::kColumns + c - 1, r * PageBend::kColumns + c, r * PageBend::kColumns + c + 1);
    for (int c = 0; c < PageBend::kColumns; ++c)
        for (int r = 1; r + 1 < PageBend::kRows; ++r)
            addSecondDifference((r - 1) * PageBend::kColumns + c, r * PageBend::kColumns + c, (r + 1) * PageBend::kColumns + c);
    for (int i = 0; i < kVertices; ++i) normal.at<double>(i, i) += pull;
    cv::Mat solved;
    if (!cv::solve(normal, rhs, solved, cv::DECOMP_CHOLESKY)) return {};
    std::vector<cv::Point2f> grid(kVertices);
    for (int i = 0; i < kVertices; ++i) grid[static_cast<std::size_t>(i)] = {static_cast<float>(solved.at<double>(i, 0)), static_cast<float>(solved.at<double>(i, 1))};
    return grid;
}

cv::Point2f shiftAt(const Weights& w, const std::vector<cv::Point2f>& grid) {
    cv::Point2f s(0, 0);
    for (int a = 0; a < 4; ++a) s += static_cast<float>(w.weight[a]) * grid[static_cast<std::size_t>(w.index[a])];
    return s;
}

} // namespace

cv::Point2f PageBend::at(const TrainedPage& page, cv::Point2f onPage) const {
    return bent() ? shiftAt(weightsAt(page, onPage), shifts) : cv::Point2f(0, 0);
}

PageBend PageBend::scaled(float factor) const {
    PageBend out = *this;
    for (auto& s : out.shifts) s *= factor;
    return out;
}

PageBend fitBend(const TrainedPage& page, const cv::Matx33d& homography, const std::vector<cv::Point2f>& pagePoints,
                 const std::vector<cv::Point2f>& cameraPoints, const PageBend& before) {
    if (pagePoints.size() < kMinSpots || pagePoints.size() != cameraPoints.size()) return {};
    std::vector<cv::Point2f> onPlane;
    cv::perspectiveTransform(pagePoints, onPlane, homography);
    std::vector<Weights> w;
    std::vector<cv::Point2f> residual;
    std::vector<bool> use;
    for (std::size_t i = 0; i < pagePoints.size(); ++i) {
        w.push_back(weightsAt(page, pagePoints[i]));
        residual.push_back(cameraPoints[i] - onPlane[i]);
        use.push_back(cv::norm(residual.back()) < kFarOff);
    }
    std::vector<cv::Point2f> grid = fitGrid(w, residual, use);
    if (grid.empty()) return {};
    // Once more without the spots the grid does not explain either.
    std::size_t kept = 0;
    double planeSq = 0, gridSq = 0;
    for (std::size_t i = 0; i < w.size(); ++i) {
        use[i] = use[i] && cv::norm(residual[i] - shiftAt(w[i], grid)) < kMisfit;
        kept += use[i];
    }
    if (kept < kMinSpots) return {};
    grid = fitGrid(w, residual, use);
    if (grid.empty()) return {};
    for (std::size_t i = 0; i < w.size(); ++i)
        if (use[i]) {
            const cv::Point2f r = residual[i], e = residual[i] - shiftAt(w[i], grid);
            planeSq += r.dot(r), gridSq += e.dot(e);
        }
    double largest = 0;
    for (const auto& s : grid) largest = std::max(largest, static_cast<double>(cv::norm(s)));
    // Bent only where the grid explains many spots the plane misses: a few failures of the flow on
    // a flat page are neither many nor together.
    std::size_t explained = 0;
    for (std::size_t i = 0; i < w.size(); ++i)
        explained += use[i] && cv::norm(residual[i]) > kMissed && cv::norm(residual[i] - shiftAt(w[i], grid)) < kMissed / 2;
    const bool bent = largest > (before.bent() ? PageBend::kFlatBelow : PageBend::kBentFrom) && gridSq < 0.6 * planeSq &&
                      explained >= std::max<std::size_t>(kMinExplained, kept / 8);
    PageBend out;
    if (!bent) return out;
    // A part of the way from the last frame's: the page is drawn with that bend, and a full step
    // each frame rings round the shape (a vertex beyond the spots swings by a pixel or two), which
    // shakes the content.
    if (before.bent())
        for (std::size_t v = 0; v < grid.size(); ++v) grid[v] = before.shifts[v] + kFollow * (grid[v] - before.shifts[v]);
    out.shifts = std::move(grid);
    return out;
}

PageSurface surfaceOf(const TrainedPage& page, const PageBend& bend, const cv::Matx33d& homography, const PagePose& pose,
                      const CameraIntrinsics& camera) {
    PageSurface surface;
    if (!bend.bent() || !pose.ok) return surface;
    const double m = page.metersPerPixel;
    surface.columns = PageBend::kColumns;
    surface.rows = PageBend::kRows;
    surface.width = page.image.cols * m;
    surface.height = page.image.rows * m;
    for (int r = 0; r < PageBend::kRows; ++r)
        for (int c = 0; c < PageBend::kColumns; ++c) {
            const cv::Vec3d onPage((static_cast<double>(c) / (PageBend::kColumns - 1) - 0.5) * surface.width,
                                   (static_cast<double>(r) / (PageBend::kRows - 1) - 0.5) * surface.height, 0);
            const cv::Vec3d plane = pose.rotation * onPage + pose.translation;
            const cv::Vec3d pixel = homography * cv::Vec3d(static_cast<double>(c) / (PageBend::kColumns - 1) * page.image.cols,
                                                           static_cast<double>(r) / (PageBend::kRows - 1) * page.image.rows, 1);
            const cv::Point2f shift = bend.shifts[static_cast<std::size_t>(r * PageBend::kColumns + c)];
            const double x = pixel[0] / pixel[2] + shift.x, y = pixel[1] / pixel[2] + shift.y;
            const cv::Vec3d seen((x - camera.cx) / camera.fx * plane[2], (y - camera.cy) / camera.fy * plane[2], plane[2]);
            const cv::Vec3d offset = pose.rotation.t() * (seen - plane);
            surface.offsets.push_back({offset[0], offset[1], offset[2]});
        }
    return surface;
}

} // namespace engine
