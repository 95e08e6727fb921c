#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "engine/sdl/RectangleQuads.h"

namespace engine {
namespace {

// SDL coordinates (top-left origin): a 10x10 square at (20, 30).
constexpr SDL_Color kWhite{255, 255, 255, 255};
struct Case {
    std::string name;
    std::array<SDL_FPoint, 4> positions;
    std::array<int, 6> indices;
    std::array<SDL_Color, 4> colours{kWhite, kWhite, kWhite, kWhite};
    bool split;
};

// A draw list's quad after the y flip: lower-left, upper-left, upper-right, lower-right.
constexpr std::array<SDL_FPoint, 4> kFlipped{{{20, 40}, {20, 30}, {30, 30}, {30, 40}}};

TEST(SdlRectangleQuads, RectanglesAreSplitAlongTheDiagonalSdlBlitsAndNothingElseIs) {
    const Case cases[] = {
        {"draw list quad", kFlipped, {0, 1, 2, 0, 2, 3}, {}, true},
        {"already top-left to bottom-right", kFlipped, {1, 2, 3, 1, 3, 0}, {}, true},
        {"triangles sharing an edge", kFlipped, {0, 1, 2, 0, 1, 3}, {}, false},
        {"a repeated vertex", kFlipped, {0, 0, 2, 0, 2, 3}, {}, false},
        {"one triangle twice", kFlipped, {0, 1, 2, 0, 1, 2}, {}, false},
        {"not axis-aligned", {{{20, 40}, {22, 30}, {30, 30}, {30, 40}}}, {0, 1, 2, 0, 2, 3}, {}, false},
        {"flat", {{{20, 30}, {20, 30}, {30, 30}, {30, 30}}}, {0, 1, 2, 0, 2, 3}, {}, false},
        {"corner colours differ", kFlipped, {0, 1, 2, 0, 2, 3},
         {kWhite, SDL_Color{255, 0, 0, 255}, kWhite, kWhite}, false},
    };
    for (const Case& c : cases) {
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) v[i] = {c.positions[i], c.colours[i], {0, 0}};
        // uv follows the picture: (0,0) at the top-left corner.
        for (int i = 0; i < 4; ++i) v[i].tex_coord = {(v[i].position.x - 20) / 10, (v[i].position.y - 30) / 10};
        int out[6] = {-1, -1, -1, -1, -1, -1};
        ASSERT_EQ(splitRectangleForSdl(v, c.indices.data(), out), c.split) << c.name;
        if (!c.split) continue;
        // Top-left (1) and bottom-right (3) shared; the other two corners once each.
        EXPECT_EQ(std::count(out, out + 6, 1), 2) << c.name;
        EXPECT_EQ(std::count(out, out + 6, 3), 2) << c.name;
        EXPECT_EQ(std::count(out, out + 6, 0), 1) << c.name;
        EXPECT_EQ(std::count(out, out + 6, 2), 1) << c.name;
    }
}

TEST(SdlRectangleQuads, UvThatIsNotAffineKeepsItsOwnSplit) {
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {kFlipped[i], kWhite, {0, 0}};
    v[2].tex_coord = {1, 1};  // only one corner moves: the two splits would differ
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    int out[6];
    EXPECT_FALSE(splitRectangleForSdl(v, indices, out));
}

} // namespace
} // namespace engine
