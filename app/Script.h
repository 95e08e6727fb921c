#pragma once
// Scripts of the automation driver: one command a line, '#' starts a comment.
// Words may be double-quoted to hold spaces; a trailing TEXT is the rest of the line.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace app {

enum class Op {
    Wait, Frames, Tap, Press, Release, Drag, DragBy, Type, Key, Screenshot, PutPicture,
    ExpectScene, ExpectActive, ExpectInactive, ExpectText, ExpectPref, ExpectLog, ExpectFile,
    SetPref, SetPrefInt, DumpTree, Quit, Camera, Clock, ExpectTracked, ExpectLost
};

struct Command;
class Driver;

// One command of the script language: its name ("tap", "expect scene"), its arguments as the
// README writes them, how the parser reads them (Script.cpp), one line of help, its handler.
struct DriverCommand {
    const char* name;
    Op op;
    const char* arguments;
    const char* shape;
    const char* help;
    engine::Result<> (Driver::*run)(const Command& c);
};

// Every command, in the README's order (a test holds the two together); in Driver.cpp.
std::span<const DriverCommand> driverCommands();

struct Command {
    int line = 0;
    Op op = Op::Frames;
    const DriverCommand* command = nullptr;
    std::vector<std::string> args;  // words and a trailing text, as the command takes them
    double number = 0;              // seconds, frames, steps, or an int value
    float dx = 0, dy = 0;
    std::string source;             // the line as written
};

// Fails with "LINE: why" on the first bad line.
engine::Result<std::vector<Command>> parseScript(std::string_view text);

} // namespace app
