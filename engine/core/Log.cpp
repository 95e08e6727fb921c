/*
 * Stores each line in a bounded list and hands it to one sink, with all shared state behind a
 * single mutex. The sink is chosen under the lock but called after it is released.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <deque>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::deque<std::string> kept;
    Log::Sink sink;
    // Tells an empty sink set on purpose, which silences output, from no sink set, which means
    // stderr.
    bool customSink = false;
};

// Built on first use, so logging works even during static initialisation elsewhere.
LogState& state() {
    static LogState s;
    return s;
}

void defaultSink(LogLevel level, const std::string& line) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
}

} // namespace

void Log::write(LogLevel level, std::string_view line) {
    auto& s = state();
    Sink sink;
    {
        std::lock_guard lock(s.mutex);
        s.kept.emplace_back(line);
        if (s.kept.size() > kKeptLines) s.kept.pop_front();
        sink = s.customSink ? s.sink : Sink(defaultSink);
    }
    // The mutex is not recursive, so a sink that logs or reads the log would deadlock if called
    // under it.
    if (sink) sink(level, std::string(line));
}

void Log::setSink(Sink sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.sink = std::move(sink);
    s.customSink = true;
}

void Log::restoreDefaultSink() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.sink = nullptr;
    s.customSink = false;
}

std::vector<std::string> Log::lines() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return {s.kept.begin(), s.kept.end()};
}

bool Log::contains(std::string_view text) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    for (const auto& l : s.kept)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

// Stops growing at kKeptLines, so it is not the number of lines ever written.
std::size_t Log::count() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.kept.size();
}

void Log::clear() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.kept.clear();
}

} // namespace engine
