/*
 * Builds short draw lists by hand and checks which commands dropHiddenDraws removes once a later
 * one covers the whole 200 by 100 screen. quad makes a single command, a test may alter its clip,
 * blend, uv or indices, and the list is then filtered in place and judged by the returned count
 * and by what is left. The order of adding matters, because a cover hides only what was added
 * before it.
 */
#include "engine/media/HiddenDraws.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

const Vec2 kScreen{200, 100};

std::shared_ptr<Texture> picture(std::uint8_t alpha) { return Texture::fromImage(Image(4, 4, {9, 9, 9, alpha}), "p"); }

DrawCommand quad(std::shared_ptr<const Texture> texture, Rect r, Color color = {1, 1, 1, 1}) {
    DrawList list;
    // The corners go round the edge starting at r's own x and y, so corners 0 and 2 lie opposite
    // each other.
    const Vec2 corners[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    list.addQuad(std::move(texture), corners, color);
    return list.commands()[0];
}

TEST(HiddenDraws, WhatAnOpaqueScreenQuadCoversIsDropped) {
    const Rect screen{0, 0, 200, 100};
    struct Case {
        const char* what;
        DrawCommand top;
        bool hides;
    };
    DrawCommand clipped = quad(picture(255), screen);
    clipped.clip = Rect{0, 0, 100, 100};
    DrawCommand added = quad(picture(255), screen);
    added.blend = BlendMode::Add;
    // The picture has alpha 0 and is still expected to hide, because this blend replaces what lies
    // underneath instead of mixing with it.
    DrawCommand replacing = quad(picture(0), screen);
    replacing.blend = BlendMode::Opaque;
    DrawCommand tiled = quad(picture(255), screen);
    tiled.vertices[2].uv = {2, 0};
    DrawCommand halfCovered = quad(picture(255), screen);
    halfCovered.indices = {0, 1, 2, 0, 1, 3};  // two triangles on one side of the diagonal
    const Case cases[] = {
        {"opaque picture over the screen", quad(picture(255), screen), true},
        {"larger than the screen", quad(picture(255), {-10, -10, 300, 200}), true},
        {"opaque plain colour", quad(nullptr, screen, {0, 0, 0, 1}), true},
        {"replacing blend", replacing, true},
        {"a picture with a see-through pixel", quad(picture(254), screen), false},
        {"faded by its colour", quad(picture(255), screen, {1, 1, 1, 0.99f}), false},
        {"short of an edge", quad(picture(255), {0, 0, 199, 100}), false},
        {"clipped to half", clipped, false},
        {"added on", added, false},
        {"uv beyond the picture", tiled, false},
        {"triangles leave a corner", halfCovered, false},
    };
    for (const Case& c : cases) {
        DrawList list;
        list.add(quad(picture(255), {10, 10, 20, 20}));
        list.add(quad(nullptr, {0, 0, 50, 50}, {1, 0, 0, 1}));
        list.add(c.top);
        list.add(quad(picture(128), {5, 5, 10, 10}));  // drawn after it: stays
        const std::size_t dropped = dropHiddenDraws(list, kScreen);
        // A hiding case loses the two quads added before the top one: 4 - 2 leaves the cover and
        // the small quad after it.
        EXPECT_EQ(dropped, c.hides ? 2u : 0u) << c.what;
        EXPECT_EQ(list.commands().size(), c.hides ? 2u : 4u) << c.what;
    }
}

TEST(HiddenDraws, ThePictureMustBeKnownOpaqueAndTheLastCoverWins) {
    auto solid = picture(255);
    DrawList list;
    // This quad covers the screen too, but the one at index 2 does so later. Both commands before
    // that one go, and solid moves to index 0.
    list.add(quad(nullptr, {0, 0, 200, 100}, {0, 0, 0, 1}));
    list.add(quad(picture(255), {1, 1, 2, 2}));
    list.add(quad(solid, {0, 0, 200, 100}));
    list.add(quad(picture(255), {1, 1, 2, 2}));
    EXPECT_EQ(dropHiddenDraws(list, kScreen), 2u);
    ASSERT_EQ(list.commands().size(), 2u);
    EXPECT_EQ(list.commands()[0].texture, solid);

    // A picture without pixels is no cover.
    auto unseen = std::make_shared<Texture>(nullptr, "unseen", "");
    DrawList other;
    other.add(quad(nullptr, {0, 0, 5, 5}));
    other.add(quad(unseen, {0, 0, 200, 100}));
    EXPECT_EQ(dropHiddenDraws(other, kScreen), 0u);
}

} // namespace
} // namespace engine
