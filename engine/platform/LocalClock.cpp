/*
 * Gives the local time from the machine, or from a fixed start plus the unscaled time passed
 * since. fix, release and now share that start under one mutex. Date arithmetic runs on a plain
 * count of seconds without a zone, so it meets no daylight-saving jumps.
 */
#include "engine/platform/LocalClock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "engine/core/Time.h"

namespace engine {
namespace {

using namespace std::chrono;

struct Fixed {
    sys_seconds at;      // the fixed time, counted as if it were UTC (no zone applies to it)
    double startedAt = 0;  // unscaled world time when it was fixed
};

std::mutex mutex;
std::optional<Fixed> fixed;

sys_seconds toSeconds(const LocalDateTime& t) {
    const sys_days day = year_month_day{year{t.year}, month{static_cast<unsigned>(t.month)}, std::chrono::day{static_cast<unsigned>(t.day)}};
    return day + hours{t.hour} + minutes{t.minute} + seconds{t.second};
}

// floor rather than truncation keeps times before 1970 on the right day: -1 gives 1969-12-31
// 23:59:59.
LocalDateTime fromSeconds(sys_seconds s) {
    const sys_days day = floor<days>(s);
    const year_month_day ymd{day};
    const hh_mm_ss hms{s - day};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(hms.hours().count()),
            static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count())};
}

} // namespace

LocalDateTime LocalClock::now() {
    {
        std::lock_guard lock(mutex);
        if (fixed) {
            // Whole seconds only: fixed at 10:00:00, 2.9 s later reads 10:00:02.
            const auto elapsed = static_cast<long long>(Time::unscaledTime() - fixed->startedAt);
            return fromSeconds(fixed->at + seconds{elapsed});
        }
    }
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

void LocalClock::fix(const LocalDateTime& at) {
    std::lock_guard lock(mutex);
    fixed = Fixed{toSeconds(at), Time::unscaledTime()};
}

void LocalClock::release() {
    std::lock_guard lock(mutex);
    fixed.reset();
}

std::optional<LocalDateTime> LocalClock::parse(std::string_view text) {
    LocalDateTime t;
    char tail = 0;
    const std::string s(text);
    // tail matches only when text is left over, which makes 7 fields: "2024-1-5 10:20:30xx" has 19
    // characters but is refused.
    if (s.size() != 19 || std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour,
                                      &t.minute, &t.second, &tail) != 6)
        return std::nullopt;
    // ok() knows month lengths and leap years: 2024-02-29 passes, 2023-02-29 does not.
    const year_month_day ymd{year{t.year}, month{static_cast<unsigned>(t.month)}, day{static_cast<unsigned>(t.day)}};
    if (!ymd.ok() || t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
        return std::nullopt;
    return t;
}

// 2023-12-31 23:59:58 plus 3 gives 2024-01-01 00:00:01.
LocalDateTime LocalClock::plusSeconds(const LocalDateTime& at, long long s) { return fromSeconds(toSeconds(at) + seconds{s}); }

} // namespace engine
