#pragma once
// SDL's software renderer makes scratch pictures for many of its draws (a picture scaled with
// smooth filtering under a blend or a tint, the box around a blended triangle) and frees each at
// once. The app has glibc map every block of 128 KiB or more afresh and unmap it when freed
// (engine/platform/MemoryReturn), so each such scratch picture would cost fresh pages, faulted
// in and zeroed by the kernel, every frame. SDL's allocations therefore go through here (set up
// before SDL's first allocation): while the renderer draws or presents, a large block freed is
// kept for a later request that fits it, and whatever a whole frame did not take again is
// returned at the end of the next frame. Only screens that draw the same again and again keep
// any: a block is kept once requests it fits came in each of the two frames before, so a short
// animation (a panel zooming in for two frames) gives its blocks back at once and adds nothing
// to what the process holds beside the next screen's pictures. Blocks freed elsewhere (a scene's sounds, text pictures,
// work on other threads) go back at once, as before. The pixels are the same either way (SDL
// still clears what it asks to have cleared).
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

class ScratchBlocks {
public:
    static constexpr std::size_t kLarge = 128 * 1024;          // smaller blocks are not kept
    static constexpr std::size_t kLargest = 16 * 1024 * 1024;  // nor larger ones (sounds, pictures)
    static constexpr std::size_t kMostKept = 16 * 1024 * 1024;

    // While one is alive on a thread, that thread's large blocks are kept and taken again.
    class Drawing {
    public:
        Drawing();
        ~Drawing();
        Drawing(const Drawing&) = delete;
        Drawing& operator=(const Drawing&) = delete;
    };

    // malloc, or calloc when `zeroed`; a kept block when one fits (while drawing).
    void* allocate(std::size_t size, bool zeroed);
    // free, or kept for a later request (while drawing).
    void release(void* block);
    // A frame ended: blocks kept since before the last frame ended and not taken again go back.
    void endFrame();
    // Off: every block goes back at once, as with plain malloc (and the kept ones now).
    void setKeeping(bool keeping);
    std::size_t keptBytes() const;
    std::size_t keptBlocks() const;

private:
    struct Kept {
        void* block;
        std::size_t size;
        std::uint64_t frame;
    };
    void dropWhere(bool (*drop)(const Kept&, std::uint64_t));
    // Whether requests it fits came in each of the two frames before this one.
    bool askedBefore(std::size_t size) const;

    mutable std::mutex mutex_;
    std::vector<Kept> kept_;
    // The large sizes asked for while drawing: in this frame, the last one and the one before.
    std::vector<std::size_t> asking_;
    std::vector<std::size_t> asked_[2];
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 0;
    bool keeping_ = true;
};

// The blocks SDL's allocations go through (when SDL allowed the switch: nothing allocated before).
ScratchBlocks& sdlScratchBlocks();
bool sdlScratchMemoryInstalled();

} // namespace engine
