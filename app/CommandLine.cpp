#include "app/CommandLine.h"

#include <charconv>

namespace app {
namespace {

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

std::optional<Options> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        long n = 0;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--window") {
            o.window = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--frame-log") {
            if (!value(o.frameLog)) return std::nullopt;
        } else if (a == "--start-scene") {
            if (!value(o.startScene)) return std::nullopt;
        } else if (a == "--camera") {
            if (!value(o.camera)) return std::nullopt;
            if (o.camera.empty()) {
                error = "--camera takes none, a device path, a picture (.png) or a movie file";
                return std::nullopt;
            }
        } else if (a == "--record-camera") {
            if (!value(o.recordCamera)) return std::nullopt;
            if (o.recordCamera.empty()) {
                error = "--record-camera takes a movie file to write (.mp4)";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!parseInt(v, 0, 4294967295L, n)) {
                error = "--seed takes a number from 0 to 4294967295, not \"" + v + "\"";
                return std::nullopt;
            }
            o.seed = static_cast<unsigned>(n);
        } else if (a == "--fps") {
            if (!value(v)) return std::nullopt;
            if (!parseInt(v, 1, 1000, n)) {
                error = "--fps takes a number from 1 to 1000, not \"" + v + "\"";
                return std::nullopt;
            }
            o.fps = static_cast<int>(n);
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            const auto x = v.find('x');
            long w = 0, h = 0;
            if (x == std::string::npos || !parseInt(v.substr(0, x), 64, 8192, w) || !parseInt(v.substr(x + 1), 64, 8192, h)) {
                error = "--size takes WIDTHxHEIGHT (64 to 8192 each), not \"" + v + "\"";
                return std::nullopt;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    if (o.headless && o.window) {
        error = "--headless and --window exclude each other";
        return std::nullopt;
    }
    return o;
}

} // namespace app
