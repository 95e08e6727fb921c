#pragma once
// Places the active children in a grid of equal cells, in sibling order, starting at a corner
// and filling rows (or columns) first. The UI lays the grid out every frame before hit testing
// and before drawing, so children added or reordered show in place at once.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    static void describe(RecordBuilder<RectOffset>& r);
};

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public Component {
public:
    RectOffset padding;
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    // Positions and sizes the children now.
    void arrange();
    // Size the grid needs for its children (padding included); `minimum` gives the smallest
    // width a flexible grid accepts (one column) instead of the preferred, squarish one.
    float requiredWidth(bool minimum) const;
    // Height for the object's current width.
    float requiredHeight() const;

private:
    std::vector<SceneObject*> layoutChildren() const;
    // cellSize and spacing within what any screen can show: scene data may hold anything.
    Vec2 cell() const;
    Vec2 gap() const;
    int columnsForWidth(float width) const;
};

} // namespace engine
