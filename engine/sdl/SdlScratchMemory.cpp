/*
 * Recycles large memory blocks between SDL's frees and its later requests, through C-style hooks
 * registered during static initialisation. Sizes requested inside a Drawing scope are recorded per
 * frame, and release consults the records of the two finished frames to choose between keeping a
 * block and freeing it. endFrame must run once per frame, since it advances that history and drops
 * stale blocks. The mutex guards the list, its byte total and the history, while the scope count
 * is per thread.
 */
#include "engine/sdl/SdlScratchMemory.h"

#include <SDL_stdinc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/platform/MemoryReturn.h"

namespace engine {
namespace {

// A count rather than a flag, so nested scopes on one thread work and other threads stay
// unaffected.
thread_local int drawingScopes = 0;

// A block of `size` would serve the request without wasting more than half of itself.
bool serves(std::size_t size, std::size_t request) { return size >= request && size / 2 <= request; }

} // namespace

ScratchBlocks::Drawing::Drawing() { ++drawingScopes; }
ScratchBlocks::Drawing::~Drawing() { --drawingScopes; }

void* ScratchBlocks::allocate(std::size_t size, bool zeroed) {
    if (drawingScopes > 0 && size >= kLarge && size <= kLargest) {
        void* found = nullptr;
        {
            std::lock_guard lock(mutex_);
            // Recorded whether or not a kept block is found, because askedBefore needs the full
            // demand of the frame.
            asking_.push_back(size);
            // The smallest kept block that holds it without wasting more than half of itself.
            std::size_t best = kept_.size();
            for (std::size_t i = 0; i < kept_.size(); ++i)
                if (serves(kept_[i].size, size) && (best == kept_.size() || kept_[i].size < kept_[best].size))
                    best = i;
            if (best < kept_.size()) {
                found = kept_[best].block;
                bytes_ -= kept_[best].size;
                kept_[best] = kept_.back();
                kept_.pop_back();
            }
        }
        if (found) {
            // A reused block still holds its old contents, so calloc's promise has to be met by
            // hand.
            if (zeroed) std::memset(found, 0, size);
            return found;
        }
    }
    return zeroed ? std::calloc(1, size) : std::malloc(size);
}

void ScratchBlocks::release(void* block) {
    if (!block) return;
#if defined(__GLIBC__)
    if (drawingScopes == 0) {
        std::free(block);
        return;
    }
    // A free passes no size, so it is asked of the block itself.
    const std::size_t size = usableSize(block);
    std::unique_lock lock(mutex_);
    // For example, a 300 KiB block stays if both finished frames had a request between 150 and 300
    // KiB.
    if (keeping_ && size >= kLarge && size <= kLargest && askedBefore(size)) {
        kept_.push_back({block, size, frame_});
        bytes_ += size;
        // Over the bound the oldest go first.
        while (bytes_ > kMostKept) {
            std::size_t oldest = 0;
            for (std::size_t i = 1; i < kept_.size(); ++i)
                if (kept_[i].frame < kept_[oldest].frame) oldest = i;
            std::free(kept_[oldest].block);
            bytes_ -= kept_[oldest].size;
            kept_[oldest] = kept_.back();
            kept_.pop_back();
        }
        return;
    }
    // Not kept, so the lock is dropped before the block is freed.
    lock.unlock();
#endif
    std::free(block);
}

void ScratchBlocks::dropWhere(bool (*drop)(const Kept&, std::uint64_t)) {
    // Walking backwards makes the swap with the last entry safe: that entry has already been
    // checked.
    for (std::size_t i = kept_.size(); i-- > 0;) {
        if (!drop(kept_[i], frame_)) continue;
        std::free(kept_[i].block);
        bytes_ -= kept_[i].size;
        kept_[i] = kept_.back();
        kept_.pop_back();
    }
}

bool ScratchBlocks::askedBefore(std::size_t size) const {
    // A frame without requests fails the test, so nothing is kept during the first two frames.
    for (const auto& frame : asked_)
        if (std::none_of(frame.begin(), frame.end(), [&](std::size_t request) { return serves(size, request); }))
            return false;
    return true;
}

void ScratchBlocks::endFrame() {
    std::lock_guard lock(mutex_);
    ++frame_;
    asked_[1] = std::move(asked_[0]);
    asked_[0] = std::move(asking_);
    asking_.clear();
    // A block kept in frame 5 survives the move to 6 and goes at the move to 7.
    dropWhere([](const Kept& k, std::uint64_t now) { return k.frame + 1 < now; });
}

void ScratchBlocks::setKeeping(bool keeping) {
    std::lock_guard lock(mutex_);
    keeping_ = keeping;
    if (!keeping) dropWhere([](const Kept&, std::uint64_t) { return true; });
}

std::size_t ScratchBlocks::keptBytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

std::size_t ScratchBlocks::keptBlocks() const {
    std::lock_guard lock(mutex_);
    return kept_.size();
}

ScratchBlocks& sdlScratchBlocks() {
    // Never destroyed: SDL may still free blocks while the process exits.
    static ScratchBlocks* blocks = new ScratchBlocks;
    return *blocks;
}

namespace {

void* SDLCALL scratchMalloc(std::size_t size) { return sdlScratchBlocks().allocate(size, false); }
void* SDLCALL scratchCalloc(std::size_t count, std::size_t size) {
    // Refuses a product that would wrap round to a too small block; the zero test avoids dividing
    // by zero.
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    return sdlScratchBlocks().allocate(count * size, true);
}
// Works on reused blocks too, as they all came from malloc, calloc or realloc.
void* SDLCALL scratchRealloc(void* block, std::size_t size) { return std::realloc(block, size); }
void SDLCALL scratchFree(void* block) { sdlScratchBlocks().release(block); }

// Before main, so before SDL's first allocation; SDL's count says whether any came earlier.
const bool installed = [] {
#if defined(__GLIBC__)
    if (SDL_GetNumAllocations() != 0) return false;
    return SDL_SetMemoryFunctions(scratchMalloc, scratchCalloc, scratchRealloc, scratchFree) == 0;
#else
    return false;
#endif
}();

} // namespace

bool sdlScratchMemoryInstalled() { return installed; }

} // namespace engine
