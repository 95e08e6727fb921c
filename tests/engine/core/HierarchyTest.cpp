/*
 * Checks how objects in a World get their placement, active state and lookup from their parents,
 * and how rectangles get theirs from anchors, pivot and size. The tests that need objects build
 * their own World, so nothing carries over. The rectangle test is one chain, canvas to panel to
 * button, so a number changed early shifts the results expected later.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

using engine::Vec2;
using engine::Vec3;
using engine::World;

namespace {
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
    EXPECT_NEAR(a.z, b.z, 1e-3);
}
} // namespace

TEST(Hierarchy, ReparentKeepsWorldOrLocalPlacement) {
    World world;
    auto& a = world.createObject("A");
    a.setLocalPosition({10, 0, 0});
    a.setLocalScale({2, 2, 2});
    a.setLocalEulerAngles({0, 0, 90});
    auto& b = world.createObject("B");
    b.setLocalPosition({10, 10, 0});

    b.setParent(&a, true);
    expectNear(b.position(), {10, 10, 0});
    expectNear(b.lossyScale(), {1, 1, 1});
    expectNear(b.eulerAngles(), {0, 0, 0});

    auto& c = world.createObject("C");
    c.setLocalPosition({1, 0, 0});
    c.setParent(&a, false);
    expectNear(c.localPosition(), {1, 0, 0});
    // The parent doubles (1, 0, 0) to (2, 0, 0), turns it to (0, 2, 0) and adds its own (10, 0,
    // 0).
    expectNear(c.position(), {10, 2, 0});  // turned 90 degrees and doubled

    EXPECT_EQ(a.childCount(), 2u);
    EXPECT_EQ(b.siblingIndex(), 0);
    b.setAsLastSibling();
    EXPECT_EQ(b.siblingIndex(), 1);
    EXPECT_EQ(a.child(1), &b);
    EXPECT_EQ(a.findChild("C"), &c);
}

TEST(Hierarchy, CannotBecomeItsOwnDescendant) {
    World world;
    engine::Log::setSink(nullptr);
    auto& a = world.createObject("A");
    auto& b = world.createObject("B", &a);
    // Refused, as it would close a loop; both links must stay as they were.
    a.setParent(&b);
    engine::Log::restoreDefaultSink();
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

TEST(Hierarchy, ActiveInTreeFollowsParents) {
    World world;
    auto& a = world.createObject("A");
    auto& b = world.createObject("B", &a);
    a.setActive(false);
    EXPECT_TRUE(b.activeSelf());
    EXPECT_FALSE(b.activeInHierarchy());
    // Lookup by name passes over B while a parent is inactive, though B itself is still switched
    // on.
    EXPECT_EQ(world.find("B"), nullptr);
    a.setActive(true);
    EXPECT_EQ(world.find("B"), &b);
    EXPECT_EQ(world.find("A/B"), &b);
}

TEST(Hierarchy, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {0, 0, 90}, {30, 45, 60}, {10, 200, 300}, {0, 180, 0}};
    for (Vec3 e : cases) {
        const Vec3 back = engine::eulerDegreesFromQuat(engine::quatFromEulerDegrees(e));
        const auto q1 = engine::quatFromEulerDegrees(e), q2 = engine::quatFromEulerDegrees(back);
        // A quaternion and its negative are the same turn, so the dot product may be near 1 or -1.
        EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-4) << e.x << "," << e.y << "," << e.z;
    }
    expectNear(engine::eulerDegreesFromQuat(engine::quatFromEulerDegrees({0, 0, -90})), {0, 0, 270});
}

TEST(RectTransform, AnchorsPivotSizeAndOffsets) {
    World world;
    auto& canvas = world.createObject("Canvas");
    auto& cr = canvas.addRect();
    cr.setSizeDelta({1000, 500});
    canvas.setLocalPosition({500, 250, 0});  // lower-left of the canvas at the screen origin

    auto& panel = world.createObject("Panel", &canvas);
    auto& pr = panel.addRect();
    pr.setAnchors({0, 0}, {1, 1});  // stretched, 10 px margins
    pr.setSizeDelta({-20, -20});
    // Stretched anchors add the parent's size: 1000 - 20 and 500 - 20.
    EXPECT_EQ(pr.size(), Vec2(980, 480));
    auto r = pr.worldRect();
    EXPECT_NEAR(r.x, 10, 1e-3);
    EXPECT_NEAR(r.y, 10, 1e-3);

    auto& button = world.createObject("Button", &panel);
    auto& br = button.addRect();
    br.setAnchors({0, 0}, {0, 0});  // bottom-left corner
    br.setPivot({0, 0});
    br.setSizeDelta({100, 50});
    br.setAnchoredPosition({5, 5});
    r = br.worldRect();
    EXPECT_NEAR(r.x, 15, 1e-3);
    EXPECT_NEAR(r.y, 15, 1e-3);
    EXPECT_NEAR(r.width, 100, 1e-3);
    EXPECT_EQ(br.offsetMin(), Vec2(5, 5));

    // Local position and anchored position stay consistent both ways.
    button.setLocalPosition({0, 0, 3});
    // Local position counts from the panel's centre, anchored position from its lower-left corner,
    // half of 980 x 480 away.
    EXPECT_EQ(br.anchoredPosition(), Vec2(490, 240));
    EXPECT_EQ(button.localPosition().z, 3);
    // The upper-right corner stays at (490 + 100, 240 + 50), so the size grows to reach it.
    br.setOffsetMin({0, 0});
    EXPECT_EQ(br.sizeDelta(), Vec2(590, 290));
}
