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

// Written so that a count from scene data as large as int holds cannot overflow.
int ceilDiv(int a, int b) { return b > 0 ? a / b + (a % b != 0 ? 1 : 0) : a; }

// Scene data gives sizes, spacings, paddings and counts; past a million pixels or cells a grid
// means nothing on any screen, and the layout's arithmetic stays far from overflow.
constexpr float kLargestExtent = 1e6f;
constexpr int kMostCells = 1000000;

float sane(float value, float lowest) {
    return std::isnan(value) ? lowest : std::clamp(value, lowest, kLargestExtent);
}

// Paddings as floats within the same reach: two ints of scene data may not even add up in an int.
float pad(int side) { return sane(static_cast<float>(side), -kLargestExtent); }
float across(const RectOffset& p) { return pad(p.left) + pad(p.right); }
float down(const RectOffset& p) { return pad(p.top) + pad(p.bottom); }

// How many cells fit: a float from a division turned into a count an int holds (a tiny step
// would give more cells than int can count, and the conversion would be undefined).
int cellsThatFit(float usable, float step) {
    const float cells = std::floor(usable / step);
    return std::isnan(cells) ? 1 : static_cast<int>(std::clamp(cells, 1.0f, static_cast<float>(kMostCells)));
}

} // namespace

std::vector<SceneObject*> GridLayoutGroup::layoutChildren() const {
    std::vector<SceneObject*> out;
    for (std::size_t i = 0; i < object().childCount(); ++i) {
        SceneObject* c = object().child(i);
        if (c->activeInHierarchy() && !c->isDestroyPending()) out.push_back(c);
    }
    return out;
}

Vec2 GridLayoutGroup::cell() const { return {sane(cellSize.x, 0), sane(cellSize.y, 0)}; }

Vec2 GridLayoutGroup::gap() const { return {sane(spacing.x, -kLargestExtent), sane(spacing.y, -kLargestExtent)}; }

int GridLayoutGroup::columnsForWidth(float width) const {
    const float step = cell().x + gap().x;
    if (step <= 0) return 1;
    const float usable = width - across(padding) + gap().x + 0.001f;
    return cellsThatFit(usable, step);
}

float GridLayoutGroup::requiredWidth(bool minimum) const {
    const int n = static_cast<int>(layoutChildren().size());
    const int count = std::clamp(constraintCount, 1, kMostCells);
    int columns = 1;
    if (constraint == GridConstraint::FixedColumnCount)
        columns = count;
    else if (constraint == GridConstraint::FixedRowCount)
        columns = ceilDiv(n, count);
    else if (!minimum)
        columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    columns = std::max(columns, n > 0 ? 1 : 0);
    return across(padding) + static_cast<float>(columns) * cell().x + static_cast<float>(std::max(0, columns - 1)) * gap().x;
}

float GridLayoutGroup::requiredHeight() const {
    const int n = static_cast<int>(layoutChildren().size());
    const int count = std::clamp(constraintCount, 1, kMostCells);
    int rows = 0;
    if (constraint == GridConstraint::FixedColumnCount)
        rows = ceilDiv(n, count);
    else if (constraint == GridConstraint::FixedRowCount)
        rows = count;
    else
        rows = ceilDiv(n, columnsForWidth(object().rect() ? object().rect()->size().x : 0));
    return down(padding) + static_cast<float>(rows) * cell().y + static_cast<float>(std::max(0, rows - 1)) * gap().y;
}

void GridLayoutGroup::arrange() {
    RectTransform* own = object().rect();
    if (!own) return;
    const auto children = layoutChildren();
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const Vec2 size = own->size();
    const int count = std::clamp(constraintCount, 1, kMostCells);
    const Vec2 cellBox = cell();
    const Vec2 gapBox = gap();

    int columns = 1, rows = 1;
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = count;
        rows = ceilDiv(n, columns);
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = count;
        columns = ceilDiv(n, rows);
    } else {
        columns = columnsForWidth(size.x);
        const float stepY = cellBox.y + gapBox.y;
        rows = stepY > 0 ? cellsThatFit(size.y - down(padding) + gapBox.y + 0.001f, stepY) : 1;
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
    const Vec2 required(static_cast<float>(usedX) * cellBox.x + static_cast<float>(usedX - 1) * gapBox.x,
                        static_cast<float>(usedY) * cellBox.y + static_cast<float>(usedY - 1) * gapBox.y);
    // Offsets from the top-left corner of the padded area, shifted by the alignment.
    const Vec2 surplus = Vec2(size.x - across(padding), size.y - down(padding)) - required;
    const Vec2 start(pad(padding.left) + surplus.x * horizontalFraction(childAlignment),
                     pad(padding.top) + surplus.y * verticalFractionFromTop(childAlignment));

    for (int i = 0; i < n; ++i) {
        int x = startAxis == GridAxis::Horizontal ? i % perLine : i / perLine;
        int y = startAxis == GridAxis::Horizontal ? i / perLine : i % perLine;
        if (flipX) x = usedX - 1 - x;
        if (flipY) y = usedY - 1 - y;
        RectTransform& r = children[static_cast<std::size_t>(i)]->addRect();
        // Anchored to the parent's top-left corner; y grows downwards from there.
        r.setAnchors({0, 1}, {0, 1});
        r.setSizeDelta(cellBox);
        const Vec2 fromTopLeft = start + Vec2(static_cast<float>(x), static_cast<float>(y)) * (cellBox + gapBox);
        const Vec2 pivot = r.pivot();
        r.setAnchoredPosition({fromTopLeft.x + cellBox.x * pivot.x, -fromTopLeft.y - cellBox.y * (1 - pivot.y)});
    }
}

} // namespace engine
