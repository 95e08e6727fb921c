/*
 * Resizes, correlates and cosine-transforms pictures with plain loops over doubles. For resizing,
 * areaTaps or cubicTaps lists, along one axis, which old pixels a new pixel reads and with what
 * weight, and resample applies one list across the rows and another down the columns. The cosine
 * transforms multiply an 8x8 block on both sides by one shared basis matrix. Byte pictures get
 * their values through grey, while growCubic and the transforms return unrounded doubles.
 */
#include "tests/support/PlainFilters.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <opencv2/core.hpp>

namespace synthetic::plain {
namespace {

// For each new pixel along one axis: the old pixels it reads and their weights.
struct Tap {
    int from;
    double weight;
};
using Taps = std::vector<std::vector<Tap>>;

// New pixel i covers old pixels [i / scale, (i + 1) / scale), cut at the picture's end; weights
// are the shares of that span.
Taps areaTaps(int oldLength, int newLength, double scale) {
    // One new pixel spans 1 / scale old ones: at scale 0.4 that is 2.5, so new pixel 0 reads old
    // pixels 0 and 1 with weight 0.4 each and old pixel 2 with 0.2.
    const double cell = 1 / scale;
    Taps taps(static_cast<std::size_t>(newLength));
    for (int i = 0; i < newLength; ++i) {
        const double from = i * cell, to = std::min((i + 1) * cell, static_cast<double>(oldLength));
        // Dividing by the cut span, not by cell, keeps the weights summing to 1 at the far edge.
        // Five pixels at scale 0.7 become four; the last starts at 4.29, is cut at 5, and so gives
        // old pixel 4 the full weight.
        const double span = to - from;
        for (int k = static_cast<int>(std::floor(from)); k < to && k < oldLength; ++k) {
            const double covered = std::min(to, k + 1.0) - std::max(from, static_cast<double>(k));
            if (covered > 0) taps[static_cast<std::size_t>(i)].push_back({k, covered / span});
        }
    }
    return taps;
}

Taps cubicTaps(int oldLength, int newLength) {
    constexpr double a = -0.75;
    const double scale = static_cast<double>(oldLength) / newLength;
    Taps taps(static_cast<std::size_t>(newLength));
    for (int i = 0; i < newLength; ++i) {
        // Pixel centres lie half a pixel in, hence the two shifts by 0.5. Growing 4 pixels to 8,
        // new pixel 0 lies at -0.25, so base is -1 and the taps -2 to 1 clamp to 0, 0, 0 and 1;
        // resample simply adds up the repeats.
        const double at = (i + 0.5) * scale - 0.5;
        const int base = static_cast<int>(std::floor(at));
        const double t = at - base, u = 1 - t;
        double w[4];
        w[0] = ((a * (t + 1) - 5 * a) * (t + 1) + 8 * a) * (t + 1) - 4 * a;
        w[1] = ((a + 2) * t - (a + 3)) * t * t + 1;
        w[2] = ((a + 2) * u - (a + 3)) * u * u + 1;
        // Taken as the remainder so that the four weights sum to 1 and a flat area keeps its
        // level.
        w[3] = 1 - w[0] - w[1] - w[2];
        for (int k = 0; k < 4; ++k) taps[static_cast<std::size_t>(i)].push_back({std::clamp(base - 1 + k, 0, oldLength - 1), w[k]});
    }
    return taps;
}

// Rows first, then columns, on a CV_64F picture.
cv::Mat resample(const cv::Mat& values, const Taps& across, const Taps& down) {
    cv::Mat wide(values.rows, static_cast<int>(across.size()), CV_64F);
    for (int y = 0; y < values.rows; ++y) {
        const auto* in = values.ptr<double>(y);
        auto* out = wide.ptr<double>(y);
        for (std::size_t x = 0; x < across.size(); ++x) {
            double sum = 0;
            for (const Tap& tap : across[x]) sum += tap.weight * in[tap.from];
            out[x] = sum;
        }
    }
    // Must start at zero, as the taps are accumulated into it row by row; tap.from indexes rows of
    // wide, which still has the old height.
    cv::Mat out(static_cast<int>(down.size()), wide.cols, CV_64F, cv::Scalar(0));
    for (std::size_t y = 0; y < down.size(); ++y) {
        auto* row = out.ptr<double>(static_cast<int>(y));
        for (const Tap& tap : down[y]) {
            const auto* in = wide.ptr<double>(tap.from);
            for (int x = 0; x < wide.cols; ++x) row[x] += tap.weight * in[x];
        }
    }
    return out;
}

cv::Mat toBytes(const cv::Mat& values) {
    cv::Mat out(values.size(), CV_8U);
    for (int y = 0; y < values.rows; ++y) {
        const auto* in = values.ptr<double>(y);
        auto* row = out.ptr<std::uint8_t>(y);
        for (int x = 0; x < values.cols; ++x) row[x] = grey(in[x]);
    }
    return out;
}

// basis(u, n): the weight of sample n in coefficient u.
const cv::Matx<double, 8, 8>& cosineBasis() {
    // Built once, on first use. The rows are orthonormal, so the transpose is the inverse, which
    // inverseCosineTransform relies on.
    static const cv::Matx<double, 8, 8> basis = [] {
        cv::Matx<double, 8, 8> b;
        for (int u = 0; u < 8; ++u)
            for (int n = 0; n < 8; ++n)
                b(u, n) = (u == 0 ? std::sqrt(1.0 / 8) : std::sqrt(2.0 / 8)) * std::cos(CV_PI * (2 * n + 1) * u / 16);
        return b;
    }();
    return basis;
}

// left * m * right with the sums in a fixed order.
cv::Mat product(const cv::Matx<double, 8, 8>& left, const cv::Mat& m, const cv::Matx<double, 8, 8>& right) {
    double middle[8][8];
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) {
            double sum = 0;
            for (int k = 0; k < 8; ++k) sum += left(i, k) * m.at<double>(k, j);
            middle[i][j] = sum;
        }
    cv::Mat out(8, 8, CV_64F);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) {
            double sum = 0;
            for (int k = 0; k < 8; ++k) sum += middle[i][k] * right(k, j);
            out.at<double>(i, j) = sum;
        }
    return out;
}

} // namespace

// Clamping comes before the narrowing cast, which would otherwise wrap: 300 gives 255, not 44.
std::uint8_t grey(double value) { return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

cv::Mat shrinkByArea(const cv::Mat& gray, double scale) {
    CV_Assert(gray.type() == CV_8U && scale > 0 && scale <= 1);
    if (scale == 1) return gray.clone();
    // Rounded as cv::resize rounds a size (halves to even).
    const cv::Size size(std::max(1, cvRound(gray.cols * scale)), std::max(1, cvRound(gray.rows * scale)));
    cv::Mat values;
    gray.convertTo(values, CV_64F);
    return toBytes(resample(values, areaTaps(gray.cols, size.width, scale), areaTaps(gray.rows, size.height, scale)));
}

cv::Mat growCubic(const cv::Mat& values, cv::Size size) {
    CV_Assert(values.type() == CV_64F);
    return resample(values, cubicTaps(values.cols, size.width), cubicTaps(values.rows, size.height));
}

cv::Mat correlate(const cv::Mat& gray, const cv::Mat& kernel) {
    CV_Assert(gray.type() == CV_8U && kernel.type() == CV_64F);
    // A kernel 4 wide has its anchor at 2, so the border is 2 on the left and 1 on the right. With
    // this padding, kernel cell (kx, ky) for output pixel (x, y) reads padded pixel (x + kx, y +
    // ky), and the loops need no edge checks.
    const int ax = kernel.cols / 2, ay = kernel.rows / 2;
    cv::Mat padded;
    cv::copyMakeBorder(gray, padded, ay, kernel.rows - 1 - ay, ax, kernel.cols - 1 - ax, cv::BORDER_REFLECT_101);
    struct Weight {
        int dx, dy;
        double value;
    };
    std::vector<Weight> weights;
    for (int ky = 0; ky < kernel.rows; ++ky)
        for (int kx = 0; kx < kernel.cols; ++kx)
            if (const double w = kernel.at<double>(ky, kx); w != 0) weights.push_back({kx, ky, w});
    cv::Mat out(gray.size(), CV_8U);
    std::vector<double> sums(static_cast<std::size_t>(gray.cols));
    for (int y = 0; y < gray.rows; ++y) {
        std::fill(sums.begin(), sums.end(), 0.0);
        for (const Weight& w : weights) {
            const auto* in = padded.ptr<std::uint8_t>(y + w.dy) + w.dx;
            for (int x = 0; x < gray.cols; ++x) sums[static_cast<std::size_t>(x)] += w.value * in[x];
        }
        auto* row = out.ptr<std::uint8_t>(y);
        for (int x = 0; x < gray.cols; ++x) row[x] = grey(sums[static_cast<std::size_t>(x)]);
    }
    return out;
}

cv::Mat cosineTransform(const cv::Mat& block) {
    CV_Assert(block.type() == CV_64F && block.rows == 8 && block.cols == 8);
    // The left factor transforms the columns, the right one the rows. A flat block of value v
    // gives 8 * v at (0, 0) and, apart from rounding, zero elsewhere.
    return product(cosineBasis(), block, cosineBasis().t());
}

cv::Mat inverseCosineTransform(const cv::Mat& coefficients) {
    CV_Assert(coefficients.type() == CV_64F && coefficients.rows == 8 && coefficients.cols == 8);
    return product(cosineBasis().t(), coefficients, cosineBasis());
}

} // namespace synthetic::plain
