#include <gtest/gtest.h>

#include <SDL_stdinc.h>

#include <algorithm>
#include <cstring>

#include "engine/sdl/SdlScratchMemory.h"

namespace engine {
namespace {

constexpr std::size_t kMiB = 1024 * 1024;

// Two frames drawing the same, each asking for `size` (nothing is kept yet).
void twoFramesAsking(ScratchBlocks& blocks, std::size_t size) {
    for (int frame = 0; frame < 2; ++frame) {
        blocks.release(blocks.allocate(size, false));
        EXPECT_EQ(blocks.keptBlocks(), 0u);
        blocks.endFrame();
    }
}

TEST(SdlScratchMemory, AFreedLargeBlockServesTheNextRequestThatFitsAndComesClearedWhenAskedFor) {
    ScratchBlocks blocks;
    const ScratchBlocks::Drawing drawing;
    twoFramesAsking(blocks, kMiB);
    auto* first = static_cast<unsigned char*>(blocks.allocate(kMiB, false));
    std::memset(first, 0xAB, kMiB);
    blocks.release(first);
    EXPECT_EQ(blocks.keptBlocks(), 1u);

    auto* again = static_cast<unsigned char*>(blocks.allocate(kMiB - 4096, true));
    EXPECT_EQ(again, first);
    EXPECT_EQ(blocks.keptBlocks(), 0u);
    EXPECT_TRUE(std::all_of(again, again + kMiB - 4096, [](unsigned char b) { return b == 0; }));
    // Not handed out for a request it would mostly waste, nor for one larger than itself.
    blocks.release(again);
    void* small = blocks.allocate(ScratchBlocks::kLarge, false);
    void* larger = blocks.allocate(2 * kMiB, false);
    EXPECT_NE(small, again);
    EXPECT_NE(larger, again);
    EXPECT_EQ(blocks.keptBlocks(), 1u);
    blocks.release(small);
    blocks.release(larger);
    blocks.setKeeping(false);
    EXPECT_EQ(blocks.keptBlocks(), 0u);
}

TEST(SdlScratchMemory, WhatAWholeFrameDidNotTakeGoesBackAndSoDoesAnythingPastTheBounds) {
    ScratchBlocks blocks;
    // Outside drawing (a scene's sounds freed, work on other threads) nothing is kept.
    blocks.release(blocks.allocate(kMiB, false));
    EXPECT_EQ(blocks.keptBlocks(), 0u);
    const ScratchBlocks::Drawing drawing;
    // Small blocks, and ones as large as a decoded sound, go back at once.
    blocks.release(blocks.allocate(ScratchBlocks::kLarge / 2, false));
    blocks.release(blocks.allocate(ScratchBlocks::kLargest + kMiB, false));
    EXPECT_EQ(blocks.keptBlocks(), 0u);

    // Taken again in every frame, a block stays; left for a whole frame, it goes.
    twoFramesAsking(blocks, kMiB);
    void* block = blocks.allocate(kMiB, false);
    for (int frame = 0; frame < 3; ++frame) {
        blocks.release(block);
        blocks.endFrame();
        EXPECT_EQ(blocks.allocate(kMiB, false), block);
    }
    blocks.release(block);
    blocks.endFrame();
    EXPECT_EQ(blocks.keptBlocks(), 1u);
    blocks.endFrame();
    EXPECT_EQ(blocks.keptBlocks(), 0u);

    // However many are freed in one frame, what is kept stays within its bound.
    twoFramesAsking(blocks, ScratchBlocks::kMostKept / 2 - kMiB);
    void* big[3];
    for (void*& b : big) b = blocks.allocate(ScratchBlocks::kMostKept / 2 - kMiB, false);
    for (void* b : big) blocks.release(b);
    EXPECT_LE(blocks.keptBytes(), ScratchBlocks::kMostKept);
    EXPECT_EQ(blocks.keptBlocks(), 2u);

    // Not keeping: everything goes back, now and from now on.
    blocks.setKeeping(false);
    EXPECT_EQ(blocks.keptBytes(), 0u);
    blocks.release(blocks.allocate(kMiB, false));
    EXPECT_EQ(blocks.keptBlocks(), 0u);
}

// A screen that draws something else each frame (a panel zooming in) keeps nothing: only sizes
// asked for in each of the two frames before are kept.
TEST(SdlScratchMemory, ABriefAnimationKeepsNothing) {
    ScratchBlocks blocks;
    const ScratchBlocks::Drawing drawing;
    const std::size_t frames[][2] = {{3 * kMiB, kMiB / 2}, {3 * kMiB, kMiB / 2}, {2 * kMiB, kMiB / 4}};
    for (const auto& sizes : frames) {
        for (std::size_t size : sizes) blocks.release(blocks.allocate(size, false));
        EXPECT_EQ(blocks.keptBlocks(), 0u);
        blocks.endFrame();
    }
    // The third frame alike keeps it; one between that asked for nothing starts the count again.
    blocks.release(blocks.allocate(2 * kMiB, false));
    EXPECT_EQ(blocks.keptBlocks(), 0u);
    blocks.endFrame();
    blocks.release(blocks.allocate(2 * kMiB, false));
    EXPECT_EQ(blocks.keptBlocks(), 1u);
    blocks.endFrame();
    blocks.endFrame();
    blocks.release(blocks.allocate(2 * kMiB, false));
    EXPECT_EQ(blocks.keptBlocks(), 0u);
}

TEST(SdlScratchMemory, SdlsOwnAllocationsGoThroughIt) {
    ASSERT_TRUE(sdlScratchMemoryInstalled());
    ScratchBlocks& blocks = sdlScratchBlocks();
    const ScratchBlocks::Drawing drawing;
    for (int frame = 0; frame < 2; ++frame) {
        SDL_free(SDL_malloc(kMiB));
        blocks.endFrame();
    }
    const std::size_t before = blocks.keptBlocks();
    void* block = SDL_malloc(kMiB);
    std::memset(block, 0xAB, kMiB);
    SDL_free(block);
    EXPECT_EQ(blocks.keptBlocks(), before + 1);
    auto* cleared = static_cast<unsigned char*>(SDL_calloc(1, kMiB));
    EXPECT_TRUE(std::all_of(cleared, cleared + kMiB, [](unsigned char b) { return b == 0; }));
    SDL_free(cleared);
    blocks.endFrame();
    blocks.endFrame();
    EXPECT_EQ(blocks.keptBlocks(), 0u);
}

} // namespace
} // namespace engine
