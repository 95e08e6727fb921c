#pragma once
// Large blocks (decoded pictures and sounds, texture uploads) go back to the system when freed.
// glibc raises its threshold for serving blocks from mapped memory each time such a block is
// freed, after which later large blocks come from the heap and stay with the process: a long
// session's footprint would only grow. Called once at start; does nothing elsewhere.
#include <cstddef>

namespace engine {

void returnLargeBlocksToTheSystem();

// The bytes a block from malloc holds (at least what was asked for); 0 where the allocator
// cannot tell, and whoever asks must then treat the block as one it cannot reuse.
std::size_t usableSize(void* block);

} // namespace engine
