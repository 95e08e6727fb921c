#pragma once
// Scripts of the automation driver: one command a line, '#' starts a comment.
// Words may be double-quoted to hold spaces; a trailing TEXT is the rest of the line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

enum class Op {
    Wait, Frames, Tap, Press, Release, Drag, DragBy, Type, Key, Screenshot, PutPicture,
    ExpectScene, ExpectActive, ExpectInactive, ExpectText, ExpectPref, ExpectLog, ExpectFile,
    SetPref, SetPrefInt, DumpTree, Quit, Camera, Clock, ExpectTracked, ExpectLost
};

struct Command {
    int line = 0;
    Op op = Op::Frames;
    std::vector<std::string> args;  // words and a trailing text, as the command takes them
    double number = 0;              // seconds, frames, steps, or an int value
    float dx = 0, dy = 0;
    std::string source;             // the line as written
};

// Nullopt with "LINE: why" in error on the first bad line.
std::optional<std::vector<Command>> parseScript(std::string_view text, std::string& error);

} // namespace app
