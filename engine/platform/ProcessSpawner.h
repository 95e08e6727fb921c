#pragma once
// Starts a helper program without a shell: every argument is its own entry of the argument
// vector, so nothing in it (a URL, a path) can change what runs.
#include <string>
#include <vector>

namespace engine {

class ProcessSpawner {
public:
    virtual ~ProcessSpawner() = default;
    // argv[0] is looked up on PATH. Does not wait for the program; false (with a log line) if it
    // could not be started.
    virtual bool spawn(const std::vector<std::string>& argv) = 0;
};

// Starts nothing and writes what it would have started to the log: for offscreen runs, where
// nobody would see a browser, and a script can check the line instead.
class LoggingProcessSpawner final : public ProcessSpawner {
public:
    bool spawn(const std::vector<std::string>& argv) override;
};

// posix_spawnp; a waiter thread reaps the child and logs a failing exit status.
class PosixProcessSpawner final : public ProcessSpawner {
public:
    bool spawn(const std::vector<std::string>& argv) override;
};

} // namespace engine
