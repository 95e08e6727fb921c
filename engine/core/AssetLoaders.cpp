#include "engine/core/AssetLoaders.h"

#include <map>

namespace engine {
namespace {

// A function-local table, so loaders registered during static start-up find it built.
std::map<std::string, AssetLoaders::Loader, std::less<>>& table() {
    static std::map<std::string, AssetLoaders::Loader, std::less<>> loaders;
    return loaders;
}

} // namespace

void AssetLoaders::set(const std::string& kind, Loader loader) { table()[kind] = std::move(loader); }

const AssetLoaders::Loader* AssetLoaders::find(std::string_view kind) {
    auto& loaders = table();
    auto it = loaders.find(kind);
    return it == loaders.end() || !it->second ? nullptr : &it->second;
}

} // namespace engine
