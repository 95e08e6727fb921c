#pragma once
// Where content sits in a rectangle: nine anchors, rows from the top.
namespace engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

// Scene files give the anchor as a number; anything out of range reads as the nearest anchor.
inline int anchorIndex(TextAnchor a) {
    const int i = static_cast<int>(a);
    return i < 0 ? 0 : (i > 8 ? 8 : i);
}
// 0 left, 0.5 centre, 1 right.
inline float horizontalFraction(TextAnchor a) { return static_cast<float>(anchorIndex(a) % 3) * 0.5f; }
// 0 top, 0.5 middle, 1 bottom (counted downwards, as layouts fill from the top).
inline float verticalFractionFromTop(TextAnchor a) { return static_cast<float>(anchorIndex(a) / 3) * 0.5f; }

} // namespace engine
