#include "engine/platform/MemoryReturn.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void returnLargeBlocksToTheSystem() {
#if defined(__GLIBC__)
    // Setting it fixes it: glibc no longer moves it up.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

} // namespace engine
