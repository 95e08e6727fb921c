/*
 * Checks where a grid layout puts its children and what size a fitter gives the grid. Each test
 * builds a canvas with a grid object, sets the layout's fields, adds children and runs a frame
 * before it reads any rectangle. Placement cases come from a table run through one parameterized
 * body, and a second table puts extreme numbers through much the same steps. Positions are
 * lower-left corners with y growing upwards, so a first row at the top has the largest y.
 */
#include "tests/engine/ui/UiTestWorld.h"

#include <cmath>
#include <limits>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/UiQueries.h"

using namespace uitest;
using engine::GridLayoutGroup;

namespace {

struct GridCase {
    const char* name;
    engine::GridConstraint constraint;
    // Counts only under a fixed constraint. The Flexible cases leave it at 0 and get as many cells
    // to a line as fit.
    int constraintCount;
    engine::GridCorner corner;
    engine::GridAxis axis;
    engine::TextAnchor alignment;
    Vec2 cell;
    Vec2 spacing;
    engine::RectOffset padding;
    int children;
    // Needs at least one entry per child, because the test indexes it by cell number without a
    // bounds check.
    std::vector<Vec2> lowerLefts;  // in screen pixels; the grid's object is 400 x 300 at the origin
};

class GridLayout : public UiTest, public ::testing::WithParamInterface<GridCase> {};

} // namespace

TEST_P(GridLayout, PlacesTheActiveChildrenInSiblingOrder) {
    const GridCase& c = GetParam();
    SceneObject& grid = box(makeCanvas(), "Grid", {0, 0, 400, 300});
    auto& layout = grid.addComponent<GridLayoutGroup>();
    layout.constraint = c.constraint;
    layout.constraintCount = c.constraintCount;
    layout.startCorner = c.corner;
    layout.startAxis = c.axis;
    layout.childAlignment = c.alignment;
    layout.cellSize = c.cell;
    layout.spacing = c.spacing;
    layout.padding = c.padding;
    std::vector<SceneObject*> cells;
    for (int i = 0; i < c.children; ++i) {
        // Children start at 10 x 10, a size no case uses for its cells, so a matching size below
        // shows that the layout resized them.
        cells.push_back(&box(grid, "Cell" + std::to_string(i), {0, 0, 10, 10}));
        // The hidden object sits between Cell0 and Cell1 among the siblings. If it took a cell,
        // each child from Cell1 on would land one place late.
        if (i == 0) box(grid, "Hidden", {0, 0, 10, 10}).setActive(false);  // takes no cell
    }
    frame();
    for (int i = 0; i < c.children; ++i) {
        const engine::Rect r = engine::screenRectOf(*cells[static_cast<std::size_t>(i)]);
        EXPECT_EQ(r.min(), c.lowerLefts[static_cast<std::size_t>(i)]) << "cell " << i;
        EXPECT_EQ(Vec2(r.width, r.height), c.cell) << "cell " << i;
    }
}

// First case: 400 - 10 - 10 leaves 380, room for three cells and two gaps (320) but not four
// (430), so the fourth child starts a second row. The rows lie at 300 - 20 - 50 = 230 and 55
// lower, at 175. Second: three children in two columns make a 200 x 100 block at the top left,
// filled from its lower-right cell at (100, 200). Third: three cells fill the height of 300, so
// four need two columns, centred from x = (400 - 200) / 2 = 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridLayout,
    ::testing::Values(
        GridCase{"FlexibleRowsFromTheUpperLeft", engine::GridConstraint::Flexible, 0, engine::GridCorner::UpperLeft,
                 engine::GridAxis::Horizontal, engine::TextAnchor::UpperLeft, {100, 50}, {10, 5}, {10, 10, 20, 0}, 5,
                 {{10, 230}, {120, 230}, {230, 230}, {10, 175}, {120, 175}}},
        GridCase{"TwoColumnsFromTheLowerRight", engine::GridConstraint::FixedColumnCount, 2, engine::GridCorner::LowerRight,
                 engine::GridAxis::Horizontal, engine::TextAnchor::UpperLeft, {100, 50}, {0, 0}, {}, 3,
                 {{100, 200}, {0, 200}, {100, 250}}},
        GridCase{"ColumnsFirstCentred", engine::GridConstraint::Flexible, 0, engine::GridCorner::UpperLeft,
                 engine::GridAxis::Vertical, engine::TextAnchor::MiddleCenter, {100, 100}, {0, 0}, {}, 4,
                 {{100, 200}, {100, 100}, {100, 0}, {200, 200}}}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

TEST_F(UiTest, AContentSizeFitterGrowsAGridToItsCells) {
    SceneObject& content = box(makeCanvas(), "Content", {0, 0, 50, 50});
    auto& layout = content.addComponent<GridLayoutGroup>();
    layout.constraint = engine::GridConstraint::FixedColumnCount;
    layout.constraintCount = 3;
    layout.cellSize = {100, 100};
    layout.spacing = {10, 10};
    layout.padding = {5, 5, 5, 5};
    auto& fitter = content.addComponent<engine::ContentSizeFitter>();
    fitter.horizontalFit = engine::FitMode::PreferredSize;
    fitter.verticalFit = engine::FitMode::PreferredSize;
    for (int i = 0; i < 7; ++i) box(content, "Item", {0, 0, 1, 1});
    frame();
    // Width is 3 * 100 + 2 * 10 + 5 + 5 = 330. Seven items need three rows, which gives the same
    // height.
    EXPECT_EQ(content.rect()->size(), Vec2(330, 330));

    box(content, "Item", {0, 0, 1, 1});
    box(content, "Item", {0, 0, 1, 1});
    box(content, "Item", {0, 0, 1, 1});
    // Ten items need four rows, 4 * 100 + 3 * 10 + 10 = 440 high, while the three columns keep the
    // width at 330.
    frame();
    EXPECT_EQ(content.rect()->size(), Vec2(330, 440)) << "a fourth row";
}

// Scene data may hold any float or int; the layout keeps them within what a screen can show
// instead of overflowing a conversion to int (undefined, and on x86 a grid of one column).
TEST_F(UiTest, ExtremeCellSizesSpacingsAndCountsStayWithinTheScreensReach) {
    struct Case {
        const char* name;
        Vec2 cell;
        Vec2 spacing;
        engine::RectOffset padding;
        engine::GridConstraint constraint;
        int constraintCount;
        Vec2 laidCell;       // the cell size the children get
        bool oneTop;         // all five children share one top edge
    };
    // Adding two paddings of this size as int would already overflow.
    constexpr int kMax = std::numeric_limits<int>::max();
    // Tiny and zero cells keep their size, but 1e30 and 3e38 both come out as 1e6. Such cells are
    // far wider than the 400 pixel grid, so the five children cannot share a row.
    const Case cases[] = {
        {"tiny cells", {1e-30f, 1e-30f}, {0, 0}, {}, engine::GridConstraint::Flexible, 0, {1e-30f, 1e-30f}, true},
        {"zero cells and spacing", {0, 0}, {0, 0}, {}, engine::GridConstraint::Flexible, 0, {0, 0}, true},
        {"huge cells", {1e30f, 3e38f}, {0, 0}, {}, engine::GridConstraint::Flexible, 0, {1e6f, 1e6f}, false},
        {"huge negative spacing", {10, 10}, {-1e30f, -1e30f}, {}, engine::GridConstraint::Flexible, 0, {10, 10}, false},
        {"largest counts and paddings", {10, 10}, {0, 0}, {kMax, kMax, kMax, kMax}, engine::GridConstraint::FixedRowCount,
         kMax, {10, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& grid = box(makeCanvas(), "Grid", {0, 0, 400, 300});
        auto& layout = grid.addComponent<GridLayoutGroup>();
        layout.cellSize = c.cell;
        layout.spacing = c.spacing;
        layout.padding = c.padding;
        layout.constraint = c.constraint;
        layout.constraintCount = c.constraintCount;
        auto& fitter = grid.addComponent<engine::ContentSizeFitter>();
        // Makes the grid's height depend on its rows too, so the extreme values also pass through
        // the preferred size that is checked after the cells.
        fitter.verticalFit = engine::FitMode::PreferredSize;
        std::vector<SceneObject*> cells;
        for (int i = 0; i < 5; ++i) cells.push_back(&box(grid, "Cell" + std::to_string(i), {0, 0, 10, 10}));
        frame();
        for (SceneObject* cell : cells) {
            const engine::Rect r = engine::screenRectOf(*cell);
            EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y)) << cell->name();
            EXPECT_EQ(Vec2(r.width, r.height), c.laidCell) << cell->name();
        }
        EXPECT_TRUE(std::isfinite(grid.rect()->size().y));
        const float firstRow = engine::screenRectOf(*cells.front()).y;
        // Comparing the first and last child is enough to tell one row from several. The
        // comparison is exact, since cells of one row must get the same y.
        EXPECT_EQ(engine::screenRectOf(*cells.back()).y == firstRow, c.oneTop);
        // Takes the whole canvas away, and the frame carries the destroy out before the next case
        // builds its own.
        engine::destroy(*grid.parent());
        frame();
    }
}
