#pragma once
// Gives the calling thread a short name, so a profiler or top tells the engine's threads apart.
// Nothing happens where the system has no such names.
namespace engine {

void nameThisThread(const char* name);

} // namespace engine
