#include "engine/platform/ThreadName.h"

#include <pthread.h>

namespace engine {

// Linux keeps 15 characters and the terminator; a longer name is refused, not cut.
void nameThisThread(const char* name) { pthread_setname_np(pthread_self(), name); }

} // namespace engine
