/*
 * Ignores SIGXFSZ process-wide, so such a write returns EFBIG.
 */
#include "engine/platform/FileSizeSignal.h"

#include <csignal>

namespace engine {

void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

} // namespace engine
