/*
 * Keeps one finder per resource kind, together with a loader derived from it that drops the reason
 * for a failure. Setting a kind again overwrites both.
 */
#include "engine/core/AssetLoaders.h"

#include <map>

namespace engine {
namespace {

struct Entry {
    AssetLoaders::Finder finder;
    AssetLoaders::Loader loader;
};

// A function-local table, so loaders registered during static start-up find it built.
std::map<std::string, Entry, std::less<>>& table() {
    static std::map<std::string, Entry, std::less<>> loaders;
    return loaders;
}

const Entry* entry(std::string_view kind) {
    auto& loaders = table();
    auto it = loaders.find(kind);
    // A kind set with an empty finder counts as unserved, so that is how to withdraw one.
    return it == loaders.end() || !it->second.finder ? nullptr : &it->second;
}

} // namespace

void AssetLoaders::set(const std::string& kind, Finder finder) {
    Loader loader;
    if (finder)
        loader = [finder](const std::string& path) {
            auto found = finder(path);
            return found ? *found : nullptr;
        };
    table()[kind] = {std::move(finder), std::move(loader)};
}

const AssetLoaders::Finder* AssetLoaders::finder(std::string_view kind) {
    const Entry* e = entry(kind);
    // The pointer stays valid because entries are never erased, but a later set() of the kind
    // changes the function behind it.
    return e ? &e->finder : nullptr;
}

const AssetLoaders::Loader* AssetLoaders::find(std::string_view kind) {
    const Entry* e = entry(kind);
    return e ? &e->loader : nullptr;
}

} // namespace engine
