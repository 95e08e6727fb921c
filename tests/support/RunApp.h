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

// A fresh folder for one test's files, removed at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& text) const;

private:
    std::string path_;
};

} // namespace testsupport
