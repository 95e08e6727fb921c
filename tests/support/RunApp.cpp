/*
 * Starts a program with its stdout and stderr joined in one pipe, reads that pipe to its end and
 * then waits for the exit status. The three public functions differ only in the wrapper and
 * executable they hand to spawn, which builds the argument and environment lists. If the pipe or
 * the child cannot be made, the result keeps status -1 and empty output.
 */
#include "tests/support/RunApp.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string_view>

// POSIX leaves this declaration to the program.
extern char** environ;

namespace testsupport {
namespace {

// wrapper... [emulator...] executable args...
AppRun spawn(const std::vector<std::string>& wrapper, const std::string& executable, const std::vector<std::string>& args,
             const std::vector<std::string>& env) {
    AppRun run;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);

    std::vector<std::string> argvStore(wrapper);
#ifdef MEADOW_APP_EMULATOR
    // A cross build runs the app under the emulator that runs the tests, words split at spaces
    // (no binfmt handler is needed).
    for (std::string_view rest = MEADOW_APP_EMULATOR; !rest.empty();) {
        const auto space = rest.find(' ');
        // A space at the front means a leading or doubled one; skipping it avoids passing an empty
        // argument.
        if (space != 0) argvStore.emplace_back(rest.substr(0, space));
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    }
#endif
    argvStore.push_back(executable);
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    // Pointers are taken once argvStore is complete, since adding to it later could move the
    // strings they point into.
    std::vector<char*> argv;
    for (auto& a : argvStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    // Given variables replace inherited ones of the same name (getenv finds the first).
    auto overridden = [&](const char* entry) {
        const std::string_view e(entry);
        // The comparison includes the '=', so a given "PATH=x" replaces "PATH=y" but leaves
        // "PATHEXT=z" alone.
        for (const auto& given : env)
            if (const auto eq = given.find('='); eq != std::string::npos && e.substr(0, eq + 1) == given.substr(0, eq + 1))
                return true;
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (!overridden(*e)) envStore.emplace_back(*e);
    envStore.insert(envStore.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end, or the read loop below would never see the end of
    // the pipe.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return run;
    }
    // The output is drained before waitpid: a child that fills the pipe blocks until someone
    // reads, so waiting first could hang both sides.
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) run.output.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace

AppRun runApp(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    return spawn({}, MEADOW_APP_PATH, args, env);
}

AppRun runAppAt(const std::string& executable, const std::vector<std::string>& args, const std::vector<std::string>& env) {
    return spawn({}, executable, args, env);
}

AppRun runAppThrough(const std::vector<std::string>& wrapper, const std::vector<std::string>& args, const std::vector<std::string>& env) {
    return spawn(wrapper, MEADOW_APP_PATH, args, env);
}

} // namespace testsupport
