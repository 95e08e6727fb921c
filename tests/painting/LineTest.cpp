// Stroke lines: the incremental smoothing against the full rebuild, thinning, dots, drips, and
// the set-up a line does when it is made.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/media/LineRenderer.h"
#include "painting/BezierPath.h"
#include "painting/Line.h"
#include "painting/PaintLine.h"
#include "tests/support/CoreFixtures.h"

using engine::Vec3;
using meadow::BezierPath;
using meadow::Line;
using meadow::PaintLine;

namespace {

// The reference for the incremental path: every curve is built again from all the points, with the
// scale Line itself uses, so the two results can be compared vertex for vertex.
std::vector<Vec3> fullRebuild(const std::vector<Vec3>& points) {
    BezierPath path;
    path.Interpolate(points, Line::kBezierScale);
    return path.GetDrawingPoints2();
}

// Two paths can agree and still both hold an infinity, so equality alone would not reveal a
// division by a zero length.
bool finite(const std::vector<Vec3>& v) {
    for (const Vec3& p : v)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    return true;
}

// Recorded-like strokes: a wavy scribble, a loop back onto its start, a point revisited two
// steps later (the zero direction), a straight run and a zigzag.
std::vector<std::vector<Vec3>> strokes() {
    std::vector<Vec3> wavy;
    for (int i = 0; i < 200; ++i) wavy.push_back({i * 0.07f, std::sin(i * 0.3f) * 1.5f, 0});
    std::vector<Vec3> loop;
    // 40 steps of 0.157 make 6.28, just short of a full turn; the line after the loop closes it
    // exactly by repeating the first point.
    for (int i = 0; i <= 40; ++i) loop.push_back({std::cos(i * 0.157f) * 2, std::sin(i * 0.157f) * 2, 0});
    loop.push_back(loop.front());
    // Points 1 and 3 each have the same position before and after them, so the vector between
    // their neighbours has no length to normalise.
    std::vector<Vec3> back = {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 1, 0}, {0, 0, 0}};
    std::vector<Vec3> straight = {{-3, -1, 0}, {-1, -1, 0}, {1, -1, 0}, {3, -1, 0}};
    std::vector<Vec3> zigzag;
    for (int i = 0; i < 30; ++i) zigzag.push_back({i * 0.3f, (i % 2) * 0.8f, 0});
    return {wavy, loop, back, straight, zigzag};
}

} // namespace

TEST(BezierPath, AddingPointsOneByOneGivesTheFullRebuildVertexForVertex) {
    for (const auto& stroke : strokes()) {
        BezierPath incremental;
        // Compares after every point, not just at the end, because each new point gives the former
        // last one a neighbour on its other side, and the curve already drawn up to it may have to
        // change.
        for (std::size_t n = 0; n < stroke.size(); ++n) {
            incremental.AddPoint(stroke[n], Line::kBezierScale);
            const std::vector<Vec3> prefix(stroke.begin(), stroke.begin() + static_cast<std::ptrdiff_t>(n + 1));
            const auto expected = fullRebuild(prefix);
            ASSERT_EQ(incremental.drawingPoints(), expected) << "stroke of " << stroke.size() << ", after point " << n;
            ASSERT_TRUE(finite(expected)) << "after point " << n;
        }
    }
}

TEST(BezierPath, ControlPointsOfTwoPointsAndTheMiddleOfALongCurve) {
    BezierPath path;
    path.Interpolate({{0, 0, 0}, {1, 0, 0}}, 0.15f);
    EXPECT_EQ(path.curveCount(), 1);
    // Two points give one curve of four control points. The inner two lie 0.15 of the length in
    // from each end: 0 + 0.15 × 1 = 0.15 and 1 − 0.15 = 0.85.
    EXPECT_EQ(path.controlPoints(), (std::vector<Vec3>{{0, 0, 0}, {0.15f, 0, 0}, {0.85f, 0, 0}, {1, 0, 0}}));
    EXPECT_GE(path.GetDrawingPoints2().size(), 3u);  // ends at least 0.1 apart: split at the middle

    // The same path is used again, so Interpolate has to replace the earlier curve. Ends 0.05
    // apart are under the 0.1 limit and stay a plain segment of two vertices.
    path.Interpolate({{0, 0, 0}, {0.05f, 0, 0}}, 0.15f);
    EXPECT_EQ(path.GetDrawingPoints2().size(), 2u);
    path.Interpolate({{0, 0, 0}}, 0.15f);
    EXPECT_EQ(path.curveCount(), 0);
}

struct LineFixture : ::testing::Test {
    engine::World world;
    // Passes the whole time in a single frame, whereas frames() runs many short ones.
    void advance(double seconds) { world.frame(seconds); }
    void frames(int n) { testsupport::runFrames(world, n); }

    Line& line(bool drips = false) {
        auto& o = world.createObject("Line");
        // The renderer goes on before the Line, which needs it there to accept points.
        o.addComponent<engine::LineRenderer>();
        auto& l = o.addComponent<Line>();
        l.createPaintLines = drips;
        return l;
    }
};

TEST_F(LineFixture, SetUpAtOnceKeepsThePressPointAndTheSortingOrder) {
    // No frame runs in this test, so the sorting order and the first point must take effect
    // without waiting for the component's start. The press at depth 5 is stored at depth 0.
    Line& l = line();
    l.SetSortingOrder(7);
    l.AddPoint({1, 1, 5});
    EXPECT_EQ(l.points, (std::vector<Vec3>{{1, 1, 0}}));
    EXPECT_EQ(l.lineRenderer->sortingOrder, 7);
    // A tap leaves a dot: two vertices on the point, drawn with round ends.
    EXPECT_EQ(l.lineRenderer->positionCount(), 2);

    l.AddPoint({1.01f, 1, 0});  // the first two are kept however close
    l.AddPoint({1.02f, 1, 0});  // then closer than 0.05 to the last is dropped
    EXPECT_EQ(l.points.size(), 2u);
    l.AddPoint({2, 1, 0});
    EXPECT_EQ(l.points.size(), 3u);
    // From three points on, the renderer must hold the smoothed curve, not the raw points.
    EXPECT_EQ(l.lineRenderer->positions, fullRebuild(l.points));
}

// What is drawn is the renderer's vertex list: after every kept point it must be the full
// rebuild's, not only the tail the point changed (a stale vertex draws a spoke off the stroke).
TEST_F(LineFixture, TheRendererHoldsTheFullRebuildAfterEveryPoint) {
    std::vector<Vec3> longStraight;
    for (int i = 0; i < 60; ++i) longStraight.push_back({-3 + i * 0.1f, 0.5f, 0});
    auto all = strokes();
    all.push_back(longStraight);
    for (const auto& stroke : all) {
        Line& l = line();
        for (std::size_t n = 0; n < stroke.size(); ++n) {
            l.AddPoint(stroke[n]);
            if (l.points.size() < 2) continue;  // a single point shows as a dot
            ASSERT_EQ(l.lineRenderer->positions, fullRebuild(l.points))
                << "stroke of " << stroke.size() << ", after point " << n;
        }
    }
}

// A stroke template gives its renderer a material in the scene file: a line without its own
// takes that one; a line with its own puts it on the renderer.
TEST_F(LineFixture, ALineWithoutAMaterialTakesItsRenderersAndOneWithAMaterialGivesIt) {
    // The two materials differ in blend mode and number, so the checks below can tell which one
    // won.
    const engine::LineMaterial round{{}, engine::BlendMode::Blend, 6};
    const engine::LineMaterial eraser{{}, engine::BlendMode::Opaque, 4};
    for (bool own : {false, true}) {
        auto& o = world.createObject("Line");
        o.addComponent<engine::LineRenderer>().material = round;
        auto& l = o.addComponent<Line>();
        if (own) {
            // The material is set first, so that Init finds the line's own and does not fall back
            // on the renderer's.
            l.SetMaterial(eraser);
            l.Init();
        }
        EXPECT_EQ(l.material, own ? eraser : round);
        EXPECT_EQ(l.lineRenderer->material, own ? eraser : round);
    }
}

TEST_F(LineFixture, ALineWithoutRendererIgnoresPoints) {
    auto& l = world.createObject("Bare").addComponent<Line>();
    l.AddPoint({1, 1, 0});
    EXPECT_TRUE(l.points.empty());
}

TEST_F(LineFixture, DripsComeEveryQuarterSecondWithWidthsOfTheStrokeAtThatTime) {
    auto& molde = world.createObject("Gota");
    molde.addComponent<engine::LineRenderer>();
    molde.addComponent<PaintLine>();
    // Inactive, so the template itself does not run as a drip.
    molde.setActive(false);
    Line& l = line(true);
    l.paintLinePrefab = &molde;
    // Drip sizes and speeds are random within ranges; a fixed seed makes each run repeat the same
    // draws.
    engine::Random::seed(3);

    auto drips = [&] { return l.object().children().size(); };
    l.AddPoint({0, 0, 0});
    EXPECT_EQ(drips(), 0u);  // less than 0.25 s since the line began
    // Time since the last drip decides: 0.3 s gives the first, 0.1 s more gives none, and a
    // further 0.2 s makes 0.3 s again and gives the second. The width is set before the point that
    // triggers a drip, since the drip is scaled from the width at that moment.
    advance(0.3);
    l.SetWidth(1, 1);
    l.AddPoint({1, 0, 0});
    ASSERT_EQ(drips(), 1u);
    advance(0.1);
    l.AddPoint({2, 0, 0});
    EXPECT_EQ(drips(), 1u);
    advance(0.2);
    l.SetWidth(2, 2);
    l.AddPoint({3, 0, 0});
    ASSERT_EQ(drips(), 2u);

    // The widths in force at each drip. The second must start between 0.4 and 1.4 wide, the first
    // between 0.2 and 0.7, so a later SetWidth must not reach back to the first.
    const float widths[] = {1, 2};
    for (std::size_t i = 0; i < 2; ++i) {
        auto* d = l.object().children()[i]->getComponent<PaintLine>();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->object().name(), "PaintLine");
        EXPECT_GE(d->startWidth, 0.2f * widths[i]);
        EXPECT_LE(d->startWidth, 0.7f * widths[i]);
        EXPECT_GE(d->targetWidth, 0.1f * widths[i]);
        EXPECT_LE(d->targetWidth, 0.4f * widths[i]);
        // Drips run towards smaller y, so first minus target is a positive length.
        const float length = d->firstPoint.y - d->targetPoint.y;
        EXPECT_GE(length, 0.2f);
        EXPECT_LE(length, 1.3f);
        EXPECT_GE(d->moveLerpSpeed, 0.1f);
        EXPECT_LE(d->moveLerpSpeed, 6.0f);
        EXPECT_EQ(d->moveLerpSpeed, d->widthLerpSpeed);
        EXPECT_TRUE(d->isLerping);
    }
}

TEST_F(LineFixture, ADripRunsDownNarrowsAndStopsOnceSettled) {
    auto& o = world.createObject("Gota");
    o.addComponent<engine::LineRenderer>();
    auto& d = o.addComponent<PaintLine>();
    d.SetWidthDetails(0.1f, 0.02f);
    d.SetMoveLerpSpeed(6);
    d.SetWidthLerpSpeed(6);
    d.SetPointsDetails({0, 0, 0}, {0, -1, 0});
    // Begin comes after the widths, speeds and end points, so the run starts with all of them in
    // place.
    d.Begin();
    // A sixth of a second in, the tip must be well under way but not yet there, and the renderer's
    // second vertex must already match it.
    frames(10);
    EXPECT_LT(d.secondPoint.y, -0.3f);
    EXPECT_GT(d.secondPoint.y, -1.0f);
    EXPECT_LT(d.endWidth, 0.1f);
    EXPECT_EQ(d.GetLineRenderer()->position(1), d.secondPoint);
    // Ten more seconds are ample to settle. The tip must then equal the target exactly, not just
    // come near it, and the component switches itself off so that a finished drip needs no more
    // updates.
    frames(600);
    EXPECT_FALSE(d.isLerping);
    EXPECT_FALSE(d.enabled());
    EXPECT_EQ(d.secondPoint, (Vec3{0, -1, 0}));
}
