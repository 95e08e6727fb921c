#pragma once
// Hands a web address or a file to the desktop's opener (on Linux xdg-open, in linux/Desktop.cpp),
// which picks the browser or the program that shares or shows the file. Stands in for the phone's
// browser and share sheet.
#include "engine/platform/ProcessSpawner.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace engine {

class Desktop {
public:
    static const char* const kOpener;

    explicit Desktop(std::shared_ptr<ProcessSpawner> spawner = std::make_shared<PosixProcessSpawner>());

    // The process-wide instance (on the real spawner) unless one was set, e.g. with a recording spawner.
    static Desktop& current();
    static void setCurrent(std::unique_ptr<Desktop> desktop);

    // Only http:// and https:// addresses without spaces or control characters; others are refused.
    bool openUrl(std::string_view url);
    // One existing regular file.
    bool shareFile(const std::filesystem::path& file);

private:
    std::shared_ptr<ProcessSpawner> spawner_;
};

} // namespace engine
