// A pencil stroke as the app draws it on the painting screen: a straight drag over the blank paper
// changes no paper pixel away from its own path (a stale vertex would draw a spoke elsewhere).
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "engine/media/Png.h"
#include "tests/support/RunApp.h"
#include "tests/support/TempFolder.h"

namespace {

struct Point {
    double x, y;
};

double distanceToSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

TEST(StrokeOnScreen, AStraightDragPaintsNothingOffItsPath) {
    testsupport::TempFolder dir;
    // Black on the white paper, 200 px to the right of the drawing area's middle.
    dir.write("s.txt",
              "wait 0.5\ntap LapisPreto\nwait 0.5\ndump-tree\nscreenshot " + dir.file("before.png") +
                  "\ndrag-by AreaDesenho 200 0\nwait 0.5\nscreenshot " + dir.file("after.png") + "\nquit\n");
    const auto run = testsupport::runApp({"--script", dir.file("s.txt"), "--data-dir", dir.file("data"), "--start-scene",
                                          "Pintar", "--size", "1280x720"},
                                         {"MEADOW_CAMERA=none"});
    ASSERT_EQ(run.status, 0) << run.output;

    const auto before = engine::Png::decodeFile(dir.file("before.png"));
    const auto after = engine::Png::decodeFile(dir.file("after.png"));
    ASSERT_TRUE(before && after);
    const int h = before.image->height();
    // Where the drawing area and the paper are, from the tree the driver printed; its positions
    // run from the bottom, the screenshot's rows from the top.
    auto centreAndSize = [&](const std::string& name) {
        std::smatch m;
        const std::regex line("\\n\\s*" + name + " [^@\\n]*@([-0-9.]+),([-0-9.]+) size ([0-9.]+)x([0-9.]+)");
        EXPECT_TRUE(std::regex_search(run.output, m, line)) << name << " in\n" << run.output;
        if (m.empty()) return std::pair<Point, Point>{};
        return std::pair<Point, Point>{{std::stod(m[1]), h - std::stod(m[2])}, {std::stod(m[3]), std::stod(m[4])}};
    };
    const Point start = centreAndSize("AreaDesenho").first;
    const Point end{start.x + 200, start.y};
    const auto [paperCentre, paperSize] = centreAndSize("Papel");
    ASSERT_GT(paperSize.x, 0);

    int onPath = 0, offPath = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < before.image->width(); ++x) {
            const auto b = before.image->pixel(x, y), a = after.image->pixel(x, y);
            const bool paper = std::abs(x - paperCentre.x) < paperSize.x / 2 && std::abs(y - paperCentre.y) < paperSize.y / 2;
            if (!paper || (a.r == b.r && a.g == b.g && a.b == b.b)) continue;
            const Point p{static_cast<double>(x), static_cast<double>(y)};
            // The stroke is at most about 40 px wide; the cursor sprite rests on its end.
            if (distanceToSegment(p, start, end) <= 24) ++onPath;
            else if (std::hypot(p.x - end.x, p.y - end.y) > 90) ++offPath;
        }
    EXPECT_GT(onPath, 200 * 4) << "the stroke itself is drawn";
    EXPECT_EQ(offPath, 0) << "paper pixels changed away from the stroke";
}

} // namespace
