/*
 * Turns the argument list into an Options record in one pass from left to right, stopping at the
 * first bad option with a message for the user. An option that takes a value consumes the argument
 * after it, and numbers go through one range-checked parser. A repeated option overwrites its
 * earlier value.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace app {
namespace {

// Accepts only text that is a number from end to end and lies in min..max: for 1 to 1000, "60"
// passes, while "60x", "+5" and "" fail. `out` may already have changed when this returns false,
// so use it only after true.
bool parseInt(const std::string& text, long min, long max, long& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && out >= min && out <= max;
}

} // namespace

const char* usage() {
    return "usage: meadow-steps [--headless | --window] [--script FILE] [--data-dir DIR] [--start-scene NAME]\n"
           "                    [--seed N] [--size WxH] [--fps N] [--camera SOURCE] [--record-camera FILE]\n"
           "                    [--frame-log FILE]\n";
}

engine::Result<Options> parseCommandLine(const std::vector<std::string>& args) {
    using engine::Failure;
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` onto the value so that the loop does not read it as an option. Whatever
        // follows is taken: "--script --window" names a script "--window".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        auto noValue = [&] { return Failure{a + " needs a value"}; };
        std::string v;
        long n = 0;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--window") {
            o.window = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--script") {
            if (!value(o.script)) return noValue();
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return noValue();
        } else if (a == "--frame-log") {
            if (!value(o.frameLog)) return noValue();
        } else if (a == "--start-scene") {
            if (!value(o.startScene)) return noValue();
        } else if (a == "--camera") {
            if (!value(o.camera)) return noValue();
            // An empty camera in Options means that the setting decides, so an explicit empty
            // value is refused rather than taken for a missing option.
            if (o.camera.empty()) {
                return Failure{"--camera takes none, a device path, a picture (.png) or a movie file"};
            }
        } else if (a == "--record-camera") {
            if (!value(o.recordCamera)) return noValue();
            if (o.recordCamera.empty()) return Failure{"--record-camera takes a movie file to write (.mp4)"};
        } else if (a == "--seed") {
            if (!value(v)) return noValue();
            if (!parseInt(v, 0, 4294967295L, n)) {
                return Failure{"--seed takes a number from 0 to 4294967295, not \"" + v + "\""};
            }
            o.seed = static_cast<unsigned>(n);
        } else if (a == "--fps") {
            if (!value(v)) return noValue();
            if (!parseInt(v, 1, 1000, n)) return Failure{"--fps takes a number from 1 to 1000, not \"" + v + "\""};
            o.fps = static_cast<int>(n);
        } else if (a == "--size") {
            if (!value(v)) return noValue();
            // Splits at the first x: "1280x720" gives 1280 and 720. In "100x200x300" the height
            // text is "200x300", which parseInt refuses.
            const auto x = v.find('x');
            long w = 0, h = 0;
            if (x == std::string::npos || !parseInt(v.substr(0, x), 64, 8192, w) || !parseInt(v.substr(x + 1), 64, 8192, h)) {
                return Failure{"--size takes WIDTHxHEIGHT (64 to 8192 each), not \"" + v + "\""};
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else {
            return Failure{"unknown option \"" + a + "\""};
        }
    }
    // Tested after the loop, so the order of the two flags does not matter.
    if (o.headless && o.window) return Failure{"--headless and --window exclude each other"};
    return o;
}

} // namespace app
