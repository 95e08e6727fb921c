/*
 * Hands web addresses and files to the desktop's own opener as a separate process. Both ways check
 * their argument first and refuse with a warning; after that the result is whatever the spawner
 * reports about the start.
 */
#include "engine/platform/Desktop.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {
namespace {

std::unique_ptr<Desktop>& currentDesktop() {
    static std::unique_ptr<Desktop> desktop;
    return desktop;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    // The length test has to come first, as std::equal would otherwise read past the end of a
    // shorter text.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // tolower is undefined for negative values, which a plain char can hold for
               // non-ASCII bytes.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

bool isWebAddress(std::string_view url) {
    if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://")) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
}

} // namespace

const char* const Desktop::kOpener = "xdg-open";

Desktop::Desktop(std::shared_ptr<ProcessSpawner> spawner) : spawner_(std::move(spawner)) {}

Desktop& Desktop::current() {
    auto& desktop = currentDesktop();
    if (!desktop) desktop = std::make_unique<Desktop>();
    return *desktop;
}

void Desktop::setCurrent(std::unique_ptr<Desktop> desktop) { currentDesktop() = std::move(desktop); }

bool Desktop::openUrl(std::string_view url) {
    if (!isWebAddress(url)) {
        Log::warning(concat("desktop: refused to open '", url, "': not an http or https address"));
        return false;
    }
    Log::info(concat("desktop: opening ", url));
    // The check above ensures that the argument starts with http, so the opener can't read it as
    // an option.
    return spawner_->spawn({kOpener, std::string(url)});
}

bool Desktop::shareFile(const std::filesystem::path& file) {
    std::error_code ec;
    // Folders fail this test as well, and an error while looking counts as no file.
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::warning(concat("desktop: refused to share '", file.string(), "': no such file"));
        return false;
    }
    // Absolute, so the argument starts with '/' and can never read as an option.
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    if (ec) {
        Log::warning(concat("desktop: refused to share '", file.string(), "': ", ec.message()));
        return false;
    }
    Log::info(concat("desktop: sharing ", absolute.string()));
    return spawner_->spawn({kOpener, absolute.string()});
}

} // namespace engine
