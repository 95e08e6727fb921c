#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {

void RectOffset::describe(RecordBuilder<RectOffset>& r) {
    r.field("left", &RectOffset::left).field("right", &RectOffset::right).field("top", &RectOffset::top).field("bottom", &RectOffset::bottom);
}

static const Registration<GridLayoutGroup> registration("GridLayoutGroup", [](TypeBuilder<GridLayoutGroup>& t) {
    t.field("padding", &GridLayoutGroup::padding)
        .field("cellSize", &GridLayoutGroup::cellSize)
        .field("spacing", &GridLayoutGroup::spacing)
        .field("startCorner", &GridLayoutGroup::startCorner)
        .field("startAxis", &GridLayoutGroup::startAxis)
        .field("childAlignment", &GridLayoutGroup::childAlignment)
        .field("constraint", &GridLayoutGroup::constraint)
        .field("constraintCount", &GridLayoutGroup::constraintCount);
});

namespace {

int ceilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }

} // namespace

std::vector<SceneObject*> GridLayoutGroup::layoutChildren() const {
    std::vector<SceneObject*> out;
    for (std::size_t i = 0; i < object().childCount(); ++i) {
        SceneObject* c = object().child(i);
        if (c->activeInHierarchy() && !c->isDestroyPending()) out.push_back(c);
    }
    return out;
}

int GridLayoutGroup::columnsForWidth(float width) const {
    const float step = cellSize.x + spacing.x;
    if (step <= 0) return 1;
    const float usable = width - static_cast<float>(padding.left + padding.right) + spacing.x + 0.001f;
    return std::max(1, static_cast<int>(std::floor(usable / step)));
}

float GridLayoutGroup::requiredWidth(bool minimum) const {
    const int n = static_cast<int>(layoutChildren().size());
    const int count = std::max(1, constraintCount);
    int columns = 1;
    if (constraint == GridConstraint::FixedColumnCount)
        columns = count;
    else if (constraint == GridConstraint::FixedRowCount)
        columns = ceilDiv(n, count);
    else if (!minimum)
        columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    columns = std::max(columns, n > 0 ? 1 : 0);
    return static_cast<float>(padding.left + padding.right) + static_cast<float>(columns) * cellSize.x +
           static_cast<float>(std::max(0, columns - 1)) * spacing.x;
}

float GridLayoutGroup::requiredHeight() const {
    const int n = static_cast<int>(layoutChildren().size());
    const int count = std::max(1, constraintCount);
    int rows = 0;
    if (constraint == GridConstraint::FixedColumnCount)
        rows = ceilDiv(n, count);
    else if (constraint == GridConstraint::FixedRowCount)
        rows = count;
    else
        rows = ceilDiv(n, columnsForWidth(object().rect() ? object().rect()->size().x : 0));
    return static_cast<float>(padding.top + padding.bottom) + static_cast<float>(rows) * cellSize.y +
           static_cast<float>(std::max(0, rows - 1)) * spacing.y;
}

void GridLayoutGroup::arrange() {
    RectTransform* own = object().rect();
    if (!own) return;
    const auto children = layoutChildren();
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const Vec2 size = own->size();
    const int count = std::max(1, constraintCount);

    int columns = 1, rows = 1;
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = count;
        rows = ceilDiv(n, columns);
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = count;
        columns = ceilDiv(n, rows);
    } else {
        columns = columnsForWidth(size.x);
        const float stepY = cellSize.y + spacing.y;
        rows = stepY > 0 ? std::max(1, static_cast<int>(std::floor(
                                           (size.y - static_cast<float>(padding.top + padding.bottom) + spacing.y + 0.001f) / stepY)))
                         : 1;
    }

    const int corner = std::clamp(static_cast<int>(startCorner), 0, 3);
    const bool flipX = corner % 2 == 1, flipY = corner / 2 == 1;
    int perLine = 0, usedX = 0, usedY = 0;
    if (startAxis == GridAxis::Horizontal) {
        perLine = columns;
        usedX = std::clamp(columns, 1, n);
        usedY = std::clamp(rows, 1, ceilDiv(n, perLine));
    } else {
        perLine = rows;
        usedY = std::clamp(rows, 1, n);
        usedX = std::clamp(columns, 1, ceilDiv(n, perLine));
    }
    const Vec2 required(static_cast<float>(usedX) * cellSize.x + static_cast<float>(usedX - 1) * spacing.x,
                        static_cast<float>(usedY) * cellSize.y + static_cast<float>(usedY - 1) * spacing.y);
    // Offsets from the top-left corner of the padded area, shifted by the alignment.
    const Vec2 surplus = Vec2(size.x - static_cast<float>(padding.left + padding.right),
                              size.y - static_cast<float>(padding.top + padding.bottom)) -
                         required;
    const Vec2 start(static_cast<float>(padding.left) + surplus.x * horizontalFraction(childAlignment),
                     static_cast<float>(padding.top) + surplus.y * verticalFractionFromTop(childAlignment));

    for (int i = 0; i < n; ++i) {
        int x = startAxis == GridAxis::Horizontal ? i % perLine : i / perLine;
        int y = startAxis == GridAxis::Horizontal ? i / perLine : i % perLine;
        if (flipX) x = usedX - 1 - x;
        if (flipY) y = usedY - 1 - y;
        RectTransform& r = children[static_cast<std::size_t>(i)]->addRect();
        // Anchored to the parent's top-left corner; y grows downwards from there.
        r.setAnchors({0, 1}, {0, 1});
        r.setSizeDelta(cellSize);
        const Vec2 fromTopLeft = start + Vec2(static_cast<float>(x), static_cast<float>(y)) * (cellSize + spacing);
        const Vec2 pivot = r.pivot();
        r.setAnchoredPosition({fromTopLeft.x + cellSize.x * pivot.x, -fromTopLeft.y - cellSize.y * (1 - pivot.y)});
    }
}

} // namespace engine
