/*
 * CPU time used by the calling thread, in seconds; 0 when the clock fails.
 */
#include "engine/platform/ThreadClock.h"

#include <time.h>

namespace engine {

double thisThreadCpuSeconds() {
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

} // namespace engine
