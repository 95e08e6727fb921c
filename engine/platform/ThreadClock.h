#pragma once
// The CPU time the calling thread has used, in seconds: what a frame cost its thread, apart from
// the time it waited (for a core, the display or another thread). 0 where the system cannot say.
namespace engine {

double thisThreadCpuSeconds();

} // namespace engine
