/*
 * Starts a program from an argument list, or in the logging variant just logs the command line and
 * reports success. The POSIX variant returns as soon as the child is started, so true says nothing
 * about how the program ends; a detached thread waits for that and logs failures.
 */
#include "engine/platform/ProcessSpawner.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace engine {

bool LoggingProcessSpawner::spawn(const std::vector<std::string>& argv) {
    std::string line = "desktop: offscreen; not starting";
    for (const auto& a : argv) line += " " + a;
    Log::info(line);
    return true;
}

bool PosixProcessSpawner::spawn(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    // The null marks the end of the arguments; the pointers before it borrow argv's strings.
    args.push_back(nullptr);

    pid_t pid = 0;
    // The error comes back as the return value, so errno is not consulted.
    int rc = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        Log::error(concat("cannot start ", argv[0], ": ", std::strerror(rc)));
        return false;
    }
    // The opener exits soon; reaping it here keeps it from lingering as a zombie.
    std::thread([pid, program = argv[0]] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
            Log::warning(concat(program, " exited with status ", WEXITSTATUS(status)));
        else if (WIFSIGNALED(status))
            Log::warning(concat(program, " ended by signal ", WTERMSIG(status)));
    }).detach();
    return true;
}

} // namespace engine
