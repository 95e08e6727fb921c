/*
 * Turns script text into a list of commands, line by line. parseScript cuts the comment off, reads
 * the first word, and then either reads the arguments itself (the drags) or finds a Shape in one
 * of two tables and lets readArgs follow it. The reads share one Line, a cursor that each read
 * moves forward, so the order of the calls is the order of the arguments. The first bad line ends
 * the parse.
 */
#include "app/Script.h"

#include <charconv>
#include <cstdlib>
#include <map>

namespace app {
namespace {

// Holds only a view into the script text, so it must not outlive that text; the words it returns
// are copies.
struct Line {
    std::string_view rest;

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
            // An unclosed quote gives nullopt, just as the end of the line does, so callers report
            // both as a missing word. A closed empty pair is different: it gives a present but
            // empty word.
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
        // The quotes go only when the second one in the text is also its last character: "a b"
        // becomes a b, while "a" or "b" keeps all four.
        if (t.size() >= 2 && t.front() == '"' && t.back() == '"' && t.find('"', 1) == t.size() - 1)
            t = t.substr(1, t.size() - 2);
        return std::string(t);
    }
};

bool toNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // strtod stops at the first character it can't use, so the end must be the string's end: 1.5
    // passes, 1.5s does not.
    return !s.empty() && end == s.c_str() + s.size();
}

bool toInt(const std::string& s, long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // An overflow shows in ec and trailing characters in p, so 12x is refused although 12 was
    // read.
    return ec == std::errc() && p == s.data() + s.size();
}

// How each command reads its arguments: W a word, T the rest as text, N a number, I an integer.
struct Shape {
    Op op;
    const char* args;
};

const std::map<std::string, Shape>& commands() {
    static const std::map<std::string, Shape> table = {
        {"wait", {Op::Wait, "N"}},        {"frames", {Op::Frames, "I"}},  {"tap", {Op::Tap, "W"}},
        {"press", {Op::Press, "W"}},      {"release", {Op::Release, ""}}, {"type", {Op::Type, "WT"}},
        {"key", {Op::Key, "W"}},          {"screenshot", {Op::Screenshot, "T"}},
        {"put-picture", {Op::PutPicture, "W"}},
        {"set-pref", {Op::SetPref, "WT"}}, {"set-pref-int", {Op::SetPrefInt, "WI"}},
        {"dump-tree", {Op::DumpTree, ""}}, {"quit", {Op::Quit, ""}},
        {"camera", {Op::Camera, "W"}},     {"clock", {Op::Clock, "T"}},
    };
    return table;
}

// Kept apart from the commands so that these words mean something only after "expect"; a line
// starting with "scene" is an unknown command.
const std::map<std::string, Shape>& expectations() {
    static const std::map<std::string, Shape> table = {
        {"scene", {Op::ExpectScene, "T"}},   {"active", {Op::ExpectActive, "W"}}, {"inactive", {Op::ExpectInactive, "W"}},
        {"text", {Op::ExpectText, "WT"}},     {"pref", {Op::ExpectPref, "WT"}},    {"log", {Op::ExpectLog, "T"}},
        {"file", {Op::ExpectFile, "T"}},     {"tracked", {Op::ExpectTracked, "W"}}, {"lost", {Op::ExpectLost, "W"}},
    };
    return table;
}

// Returns why the line is bad, or an empty string when it is good. T swallows the rest of the
// line, so it has to be the last letter of a shape: with "WT", type Name hello there gives the
// args Name and hello there.
std::string readArgs(Line& line, const char* shape, Command& c) {
    for (const char* s = shape; *s; ++s) {
        if (*s == 'T') {
            auto t = line.text();
            if (!t) return "missing text";
            c.args.push_back(*t);
            continue;
        }
        auto w = line.word();
        if (!w) return "missing argument";
        if (*s == 'N') {
            if (!toNumber(*w, c.number) || c.number < 0) return "\"" + *w + "\" is not a number of seconds";
        } else if (*s == 'I') {
            long n = 0;
            if (!toInt(*w, n)) return "\"" + *w + "\" is not a whole number";
            // Integers share the number field with seconds and steps, and negative ones pass here.
            c.number = static_cast<double>(n);
        } else {
            c.args.push_back(*w);
        }
    }
    if (!line.atEnd()) return "too many arguments";
    return {};
}

} // namespace

std::optional<std::vector<Command>> parseScript(std::string_view text, std::string& error) {
    std::vector<Command> out;
    int lineNumber = 0;
    // The second condition lets an empty script in once; it finds no name and leaves with an empty
    // list, which is not an error.
    while (!text.empty() || lineNumber == 0) {
        ++lineNumber;
        const auto nl = text.find('\n');
        std::string_view raw = text.substr(0, nl);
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
        // Blank and comment-only lines produce no command but have been counted, so later messages
        // still give the right line number.
        if (!name) {
            if (text.empty()) break;
            continue;
        }
        Command c;
        c.line = lineNumber;
        c.source = std::string(raw);
        // Returns nullopt itself, so "return fail(...)" fills in the error and ends the parse in
        // one step.
        auto fail = [&](const std::string& why) {
            error = std::to_string(lineNumber) + ": " + why + " in \"" + std::string(raw) + "\"";
            return std::nullopt;
        };
        std::string why;
        if (*name == "expect") {
            auto what = line.word();
            // A missing word is mapped to end() too, so a bare "expect" gets the same message as
            // an unknown one.
            auto it = what ? expectations().find(*what) : expectations().end();
            if (it == expectations().end()) return fail("unknown expectation");
            c.op = it->second.op;
            why = readArgs(line, it->second.args, c);
        } else if (*name == "drag") {
            // Declarators are initialised from left to right, so the words are taken in script
            // order; the arguments of a function call would give no such promise.
            auto from = line.word(), to = line.word(), target = line.word();
            if (!from || !to || *to != "to" || !target) return fail("drag takes OBJECT to OBJECT [STEPS]");
            c.op = Op::Drag;
            c.args = {*from, *target};
            // Ten steps unless the line gives its own count.
            c.number = 10;
            if (auto steps = line.word()) {
                long n = 0;
                if (!toInt(*steps, n) || n < 1 || n > 1000) return fail("steps must be 1 to 1000");
                c.number = static_cast<double>(n);
            }
            if (!line.atEnd()) why = "too many arguments";
        } else if (*name == "drag-by") {
            auto object = line.word(), dx = line.word(), dy = line.word();
            double x = 0, y = 0;
            if (!object || !dx || !dy || !toNumber(*dx, x) || !toNumber(*dy, y))
                return fail("drag-by takes OBJECT DX DY");
            c.op = Op::DragBy;
            c.args = {*object};
            c.dx = static_cast<float>(x);
            c.dy = static_cast<float>(y);
            // The step count is fixed here; a fourth word is refused below.
            c.number = 10;
            if (!line.atEnd()) why = "too many arguments";
        } else {
            auto it = commands().find(*name);
            if (it == commands().end()) return fail("unknown command \"" + *name + "\"");
            c.op = it->second.op;
            why = readArgs(line, it->second.args, c);
        }
        if (!why.empty()) return fail(why);
        out.push_back(std::move(c));
        if (text.empty()) break;
    }
    return out;
}

} // namespace app
