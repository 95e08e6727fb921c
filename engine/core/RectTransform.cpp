/*
 * Works out a UI rectangle's size, edges and corners on demand from its anchors, pivot, anchored
 * position and size delta. Nothing is cached: sizes resolve up through the parent rectangles and
 * corners go through the owner's world matrix, so a changed parent shows in the next call.
 */
#include "engine/core/RectTransform.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

Vec2 RectTransform::size() const { return owner_->parentRectSize() * (anchorMax_ - anchorMin_) + sizeDelta_; }

void RectTransform::setSize(Vec2 size) { sizeDelta_ = size - owner_->parentRectSize() * (anchorMax_ - anchorMin_); }

Rect RectTransform::localRect() const {
    const Vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// The opposite edge is read first because it depends on both fields changed below. With pivot 0.5,
// an upper offset of 50 and v = -30, the size delta becomes 80 and the position 10, which leaves
// the upper offset at 50.
void RectTransform::setOffsetMin(Vec2 v) {
    const Vec2 offsetMaxBefore = offsetMax();
    sizeDelta_ = offsetMaxBefore - v;
    anchoredPosition_ = v + sizeDelta_ * pivot_;
}

void RectTransform::setOffsetMax(Vec2 v) {
    const Vec2 offsetMinBefore = offsetMin();
    sizeDelta_ = v - offsetMinBefore;
    anchoredPosition_ = offsetMinBefore + sizeDelta_ * pivot_;
}

Vec2 RectTransform::anchorReference() const {
    const SceneObject* parent = owner_->parent();
    if (!parent || !parent->rect()) return {0, 0};
    const RectTransform& p = *parent->rect();
    const Vec2 parentSize = p.size();
    const Vec2 parentMin = -p.pivot() * parentSize;
    return parentMin + parentSize * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

void RectTransform::worldCorners(Vec3 out[4]) const {
    const Rect r = localRect();
    const Mat4 m = owner_->localToWorld();
    const Vec2 local[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) out[i] = Vec3(m * Vec4(local[i], 0, 1));
}

// A rotated object can have its extremes at different corners, so all four are compared.
Rect RectTransform::worldRect() const {
    Vec3 c[4];
    worldCorners(c);
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, c[i].x);
        maxX = std::max(maxX, c[i].x);
        minY = std::min(minY, c[i].y);
        maxY = std::max(maxY, c[i].y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace engine
