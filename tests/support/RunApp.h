#pragma once
// Runs the built app as a child process (offscreen) and collects its exit status and output.
#include <string>
#include <vector>

namespace testsupport {

struct AppRun {
    int status = -1;     // exit status, or -1 if it did not exit normally
    std::string output;  // stdout and stderr together
};

AppRun runApp(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
// The same with another executable (a copy of the app in another folder).
AppRun runAppAt(const std::string& executable, const std::vector<std::string>& args,
                const std::vector<std::string>& env = {});
// The app started by `wrapper`, a program and its first arguments (a shell that sets a limit and
// runs the rest of its arguments); a cross build's emulator comes after it.
AppRun runAppThrough(const std::vector<std::string>& wrapper, const std::vector<std::string>& args,
                     const std::vector<std::string>& env = {});

} // namespace testsupport
