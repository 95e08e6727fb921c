#pragma once
// The UI rectangle of a scene object. Coordinates are pixels with the origin at the bottom-left.
// The object's local position is derived: the anchor reference point in the parent's rectangle
// plus the anchored position, so moving either keeps the other consistent.
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

class RectTransform {
public:
    explicit RectTransform(SceneObject& owner) : owner_(&owner) {}
    RectTransform(SceneObject& owner, const RectTransform& other)
        : owner_(&owner), anchorMin_(other.anchorMin_), anchorMax_(other.anchorMax_), pivot_(other.pivot_),
          anchoredPosition_(other.anchoredPosition_), sizeDelta_(other.sizeDelta_) {}

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setAnchorMin(Vec2 v) { anchorMin_ = v; }
    void setAnchorMax(Vec2 v) { anchorMax_ = v; }
    void setAnchors(Vec2 min, Vec2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    void setPivot(Vec2 v) { pivot_ = v; }
    void setAnchoredPosition(Vec2 v) { anchoredPosition_ = v; }
    void setSizeDelta(Vec2 v) { sizeDelta_ = v; }

    // Width and height in the parent's units (anchors spread the parent's size, plus sizeDelta).
    Vec2 size() const;
    // Sets sizeDelta so that size() becomes the given size.
    void setSize(Vec2 size);
    // The rectangle in the object's own space, relative to its pivot.
    Rect localRect() const;
    // Lower-left and upper-right edges relative to the anchors.
    Vec2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    Vec2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (Vec2(1) - pivot_); }
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);
    // Where the anchored position is measured from, in the parent's space.
    Vec2 anchorReference() const;
    // The four corners in world space: lower-left, upper-left, upper-right, lower-right.
    void worldCorners(Vec3 out[4]) const;
    // Bounding rectangle of the world corners projected to x/y (screen pixels for a screen canvas).
    Rect worldRect() const;

private:
    SceneObject* owner_;
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{0, 0};
    Vec2 sizeDelta_{100, 100};
};

} // namespace engine
