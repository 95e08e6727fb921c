#pragma once
// The local date and time the system reads (photo names). Normally the machine's; the driver and
// tests can fix it, after which it runs on with the world's unscaled time, so a script on the
// virtual clock sees exactly the times it expects.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct LocalDateTime {
    int year = 1970;
    int month = 1;   // 1–12
    int day = 1;     // 1–31
    int hour = 0;    // 0–23
    int minute = 0;
    int second = 0;

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

class LocalClock {
public:
    static LocalDateTime now();
    // From now on now() starts at `at` and follows the world's unscaled time.
    static void fix(const LocalDateTime& at);
    // Back to the machine's clock.
    static void release();

    // "YYYY-MM-DD HH:MM:SS"; nullopt for anything else or a date that does not exist.
    static std::optional<LocalDateTime> parse(std::string_view text);
    // The time `seconds` later (or earlier), across minutes, days, months and years.
    static LocalDateTime plusSeconds(const LocalDateTime& at, long long seconds);
};

} // namespace engine
