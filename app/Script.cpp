/*
 * Turns the text of a driver script into the list of Commands that the driver runs. parseScript
 * walks the text line by line, drops comments, takes the command's name and looks it up in the
 * table from driverCommands(). readArgs then follows that entry's shape string letter by letter,
 * drawing words from a Line that shrinks as it is read. The first bad line ends the parse with its
 * number and reason, so a caller gets the whole script or none of it.
 */
#include "app/Script.h"

#include <charconv>
#include <cstdlib>

namespace app {
namespace {

// A cursor over one line: each read removes what it took from the front of rest. It only views the
// script's text, so words are handed out as copies.
struct Line {
    std::string_view rest;

    // '\r' counts as space, so scripts with CRLF line ends parse the same.
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }
    void skipSpace() {
        while (!rest.empty() && isSpace(rest.front())) rest.remove_prefix(1);
    }
    bool atEnd() {
        skipSpace();
        return rest.empty();
    }
    // One word, or a double-quoted phrase.
    std::optional<std::string> word() {
        skipSpace();
        if (rest.empty()) return std::nullopt;
        if (rest.front() == '"') {
            const auto close = rest.find('"', 1);
            // An unclosed quote consumes nothing and reads as no word, so a required argument is
            // reported as missing.
            if (close == std::string_view::npos) return std::nullopt;
            std::string w(rest.substr(1, close - 1));
            rest.remove_prefix(close + 1);
            return w;
        }
        std::size_t n = 0;
        while (n < rest.size() && !isSpace(rest[n])) ++n;
        std::string w(rest.substr(0, n));
        rest.remove_prefix(n);
        return w;
    }
    // Everything left, without surrounding quotes when it is one quoted phrase.
    std::optional<std::string> text() {
        skipSpace();
        std::string_view t = rest;
        while (!t.empty() && isSpace(t.back())) t.remove_suffix(1);
        rest = {};
        if (t.empty()) return std::nullopt;
        // Quotes come off only when the second one ends the text: "a b" loses them, but "a" or "b"
        // keeps all four.
        if (t.size() >= 2 && t.front() == '"' && t.back() == '"' && t.find('"', 1) == t.size() - 1)
            t = t.substr(1, t.size() - 2);
        return std::string(t);
    }
};

bool toNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The end check refuses "2s"; the empty check is needed because strtod stops at the end of an
    // empty string too.
    return !s.empty() && end == s.c_str() + s.size();
}

bool toInt(const std::string& s, long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// The result points into the command table, and Command keeps that pointer.
const DriverCommand* findCommand(std::string_view name) {
    for (const DriverCommand& c : driverCommands())
        if (name == c.name) return &c;
    return nullptr;
}

// Reads the arguments as the command's shape says (Driver.cpp): W a word, T the rest as text,
// N seconds, I an integer, > the word "to", S an optional step count (10 when left out), F a
// number of pixels (dx, then dy).
engine::Result<> readArgs(Line& line, const DriverCommand& command, Command& c) {
    const std::string shape = command.shape;
    // A command with fixed words or pixel numbers says its whole form when one is wrong.
    const bool sayForm = shape.find_first_of(">F") != std::string::npos;
    const auto takes = [&] { return engine::Failure{std::string(command.name) + " takes " + command.arguments}; };
    int pixels = 0;
    for (const char s : shape) {
        // T empties the line, so it has to be the last letter of a shape.
        if (s == 'T') {
            auto t = line.text();
            if (!t) return engine::Failure{"missing text"};
            c.args.push_back(*t);
            continue;
        }
        // Handled before the shared word read below, which would fail when the count is left out.
        if (s == 'S') {
            c.number = 10;
            if (auto steps = line.word()) {
                long n = 0;
                if (!toInt(*steps, n) || n < 1 || n > 1000) return engine::Failure{"steps must be 1 to 1000"};
                c.number = static_cast<double>(n);
            }
            continue;
        }
        auto w = line.word();
        if (!w) return sayForm ? takes() : engine::Failure{"missing argument"};
        if (s == 'N') {
            if (!toNumber(*w, c.number) || c.number < 0)
                return engine::Failure{"\"" + *w + "\" is not a number of seconds"};
        } else if (s == 'I') {
            long n = 0;
            if (!toInt(*w, n)) return engine::Failure{"\"" + *w + "\" is not a whole number"};
            c.number = static_cast<double>(n);
        } else if (s == 'F') {
            double v = 0;
            if (!toNumber(*w, v)) return takes();
            (pixels++ == 0 ? c.dx : c.dy) = static_cast<float>(v);
            // The default step count for pixel forms; an S later in the shape sets it again.
            c.number = 10;
        } else if (s == '>') {
            // Checked but not stored, so args holds only the real arguments.
            if (*w != "to") return takes();
        } else {
            c.args.push_back(*w);
        }
    }
    if (!line.atEnd()) return engine::Failure{"too many arguments"};
    return {};
}

} // namespace

engine::Result<std::vector<Command>> parseScript(std::string_view text) {
    std::vector<Command> out;
    int lineNumber = 0;
    while (!text.empty() || lineNumber == 0) {
        ++lineNumber;
        const auto nl = text.find('\n');
        std::string_view raw = text.substr(0, nl);
        // Without the npos test, npos + 1 would wrap to 0 and the last line would be read forever.
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        std::string_view body = raw;
        // '#' starts a comment unless it is inside quotes.
        bool quoted = false;
        for (std::size_t i = 0; i < body.size(); ++i) {
            if (body[i] == '"') quoted = !quoted;
            if (body[i] == '#' && !quoted) {
                body = body.substr(0, i);
                break;
            }
        }
        Line line{body};
        auto name = line.word();
        if (!name) {
            if (text.empty()) break;
            continue;
        }
        Command c;
        c.line = lineNumber;
        c.source = std::string(raw);
        // Gives, say, 3: too many arguments in "..."; main puts the script's path and a colon
        // before it.
        auto fail = [&](const std::string& why) {
            return engine::Failure{std::to_string(lineNumber) + ": " + why + " in \"" + std::string(raw) + "\""};
        };
        // Joined with a single space to match the table's names, however the script spaces the two
        // words.
        std::string full = *name;
        if (*name == "expect") {
            auto what = line.word();
            if (!what) return fail("unknown expectation");
            full += " " + *what;
        }
        const DriverCommand* command = findCommand(full);
        if (!command) return fail(*name == "expect" ? "unknown expectation" : "unknown command \"" + *name + "\"");
        c.op = command->op;
        c.command = command;
        if (const engine::Result<> read = readArgs(line, *command, c); !read) return fail(read.error());
        out.push_back(std::move(c));
        if (text.empty()) break;
    }
    return out;
}

} // namespace app
