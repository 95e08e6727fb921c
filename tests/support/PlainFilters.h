#pragma once
// Picture filters written as plain loops in double precision, for the synthetic camera: OpenCV's
// vector paths for these (area and cubic resizing, the cosine transform, float kernels) round
// differently on x86-64 and on arm64, and the tracker's tests must see the same pictures on both.
// Plain IEEE arithmetic in a fixed order, with no fused multiply-add (the files are built with
// -ffp-contract=off), gives the same bytes on every processor.
#include <cstdint>

#include <opencv2/core.hpp>

namespace synthetic::plain {

// Shrinks a gray picture by `scale` (at most 1) to size * scale, each new pixel the mean of
// the old ones it covers, as cv::resize's INTER_AREA does.
cv::Mat shrinkByArea(const cv::Mat& gray, double scale);
// Enlarges a CV_64F picture to `size` with cubic interpolation (cv::resize's INTER_CUBIC: a = -0.75,
// the edge pixels repeated).
cv::Mat growCubic(const cv::Mat& values, cv::Size size);
// Correlates a gray picture with a CV_64F kernel anchored at its middle, borders mirrored without
// repeating the edge (cv::filter2D's defaults); zero weights are skipped.
cv::Mat correlate(const cv::Mat& gray, const cv::Mat& kernel);
// The orthonormal 8x8 cosine transform and its inverse (cv::dct, cv::idct), on CV_64F blocks.
cv::Mat cosineTransform(const cv::Mat& block);
cv::Mat inverseCosineTransform(const cv::Mat& coefficients);
// A value rounded to the nearest grey level (halves away from zero) and held within 0 to 255.
std::uint8_t grey(double value);

} // namespace synthetic::plain
