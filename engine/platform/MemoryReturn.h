#pragma once
// Large blocks (decoded pictures and sounds, texture uploads) go back to the system when freed.
// glibc raises its threshold for serving blocks from mapped memory each time such a block is
// freed, after which later large blocks come from the heap and stay with the process: a long
// session's footprint would only grow. Called once at start; does nothing elsewhere.
namespace engine {

void returnLargeBlocksToTheSystem();

} // namespace engine
