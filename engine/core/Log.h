#pragma once
// The diagnostic log: every line goes to the platform sink (stderr on the desktop)
// and is kept in memory so tests and the automation driver can look for it.
#include <cstddef>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void write(LogLevel level, std::string_view line);
    static void info(std::string_view line) { write(LogLevel::Info, line); }
    static void warning(std::string_view line) { write(LogLevel::Warning, line); }
    static void error(std::string_view line) { write(LogLevel::Error, line); }

    // Replaces the platform sink; an empty sink silences the platform output (the kept lines stay).
    static void setSink(Sink sink);
    static void restoreDefaultSink();

    // Lines kept so far (the oldest are dropped beyond a bound).
    static std::vector<std::string> lines();
    static bool contains(std::string_view text);
    static std::size_t count();
    static void clear();

private:
    static constexpr std::size_t kKeptLines = 20000;
};

// Builds a line from pieces: logLine("loaded ", n, " objects").
template <typename... Parts>
std::string concat(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}

} // namespace engine
