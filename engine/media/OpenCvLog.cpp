/*
 * Silences OpenCV's own logger and hands its errors to the engine's log, set up once per process.
 */
#include "engine/media/OpenCvLog.h"

#include <mutex>

#include <opencv2/core.hpp>
#include <opencv2/core/utils/logger.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Each text pointer is checked for null before concat reads it.
int toLog(int, const char* func, const char* message, const char* file, int line, void*) {
    Log::warning(concat("opencv: ", message ? message : "?", " (", func ? func : "?", " at ", file ? file : "?", ":", line, ")"));
    return 0;  // the exception is still thrown; no abort, no stderr
}

} // namespace

void routeOpenCvLog() {
    static std::once_flag once;
    // Threads arriving together wait here until the handler is in place.
    std::call_once(once, [] {
        cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
        cv::redirectError(toLog);
    });
}

} // namespace engine
