/*
 * Turns a kind name and a resource path into a shared object: the kind's extensions are tried
 * under the root, its reader loads the first file found, and the object or the failure text is
 * remembered. All of it rests on one process-wide state without a lock. A kind has to be
 * registered before it is asked for, since an unknown one fails at once. Loading a folder only
 * collects names and passes each through the single-resource lookup, so both share one cache.
 */
#include "engine/platform/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <system_error>

#include "engine/core/AssetLoaders.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct State {
    fs::path root;
    bool rootSet = false;
    std::map<std::string, Resources::Kind, std::less<>> kinds;
    // The key joins kind and path, so a picture and a sound may share a path without one being
    // cast to the other's type. Null is never stored here; failures go to the misses.
    std::map<std::string, std::shared_ptr<void>, std::less<>> cache;
    // Why each remembered miss is one.
    std::map<std::string, std::string, std::less<>> misses;
};

State& state() {
    static State s;
    return s;
}

std::string cacheKey(std::string_view kind, std::string_view path) {
    std::string key(kind);
    key += ':';
    key += path;
    return key;
}

const Resources::Kind* kindNamed(std::string_view name) {
    auto& kinds = state().kinds;
    auto it = kinds.find(name);
    if (it == kinds.end()) {
        Log::error(concat("resources: no resource kind \"", name, "\""));
        return nullptr;
    }
    return &it->second;
}

bool isFile(const fs::path& p) {
    std::error_code ec;
    // With the error code overload, a path that cannot be examined counts as no file instead of
    // throwing.
    return fs::is_regular_file(p, ec);
}

} // namespace

fs::path Resources::contentFolder() {
    if (const char* env = std::getenv("MEADOW_CONTENT_DIR"); env && *env) return fs::path(env);
    return fs::path(MEADOW_CONTENT_DIR);
}

void Resources::setRoot(fs::path root) {
    auto& s = state();
    s.root = std::move(root);
    s.rootSet = true;
    // Keys do not name the root, so entries kept from the old one would answer for the new one.
    // Registered kinds stay.
    s.cache.clear();
    s.misses.clear();
}

fs::path Resources::root() {
    auto& s = state();
    if (!s.rootSet) {
        s.root = contentFolder() / "Resources";
        s.rootSet = true;
    }
    return s.root;
}

bool Resources::isSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    // Each turn checks one step between slashes: "a/../b" passes "a" and fails at "..", while "a/"
    // leaves an empty last step and fails as well.
    while (true) {
        const auto slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        if (step.empty() || step == "." || step == "..") return false;
        if (slash == std::string_view::npos) return true;
        path.remove_prefix(slash + 1);
    }
}

void Resources::clearCache() {
    state().cache.clear();
    state().misses.clear();
}

void Resources::releaseUnused() {
    auto& cache = state().cache;
    // A count of 1 is the cache's own reference. erase returns the following entry, so the walk
    // stays valid while it removes.
    for (auto it = cache.begin(); it != cache.end();)
        it = it->second.use_count() == 1 ? cache.erase(it) : std::next(it);
}

std::vector<std::shared_ptr<void>> Resources::unused(std::string_view kind) {
    const std::string prefix = cacheKey(kind, "");
    std::vector<std::shared_ptr<void>> out;
    auto& cache = state().cache;
    // Keys are sorted, so one kind forms a single run: start at its prefix, stop at the first key
    // without it. Each pointer copied out is a second reference, so releaseUnused keeps these
    // entries while the caller holds the list.
    for (auto it = cache.lower_bound(prefix); it != cache.end() && it->first.starts_with(prefix); ++it)
        if (it->second.use_count() == 1) out.push_back(it->second);
    return out;
}

void Resources::addKind(const std::string& name, Kind kind) {
    state().kinds[name] = std::move(kind);
    // Going through find gives scene fields the same cached objects and remembered misses as
    // direct calls.
    AssetLoaders::set(name, [name](const std::string& path) { return Resources::find(name, path); });
}

std::shared_ptr<void> Resources::load(std::string_view kind, std::string_view path) {
    auto found = find(kind, path);
    return found ? *found : nullptr;
}

Result<std::shared_ptr<void>> Resources::find(std::string_view kindName, std::string_view path) {
    const std::string missing = concat("missing resource \"", path, "\" (", kindName, ")");
    const Kind* kind = kindNamed(kindName);
    if (!kind) return Failure{missing};
    // Checked before the tables are consulted and never remembered, so a refused path is logged on
    // every request.
    if (!isSafePath(path)) {
        Log::error(concat("resources: refused path \"", path, "\" (", kindName, ")"));
        return Failure{missing};
    }
    auto& s = state();
    const std::string key = cacheKey(kindName, path);
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    if (auto it = s.misses.find(key); it != s.misses.end()) return Failure{it->second};

    const fs::path base = root();
    for (const auto& extension : kind->extensions) {
        // The extension is appended, not swapped in, so a dotted name survives: "v1.2" with ".png"
        // looks for "v1.2.png".
        const fs::path file = base / (std::string(path) + extension);
        if (!isFile(file)) continue;
        auto resource = kind->read ? kind->read(file, std::string(path)) : nullptr;
        // The first existing file decides: with ".wav" listed before ".ogg", an unusable .wav
        // fails the resource and the .ogg is not tried.
        if (!resource) {
            // The file is there but unusable: damaged, not missing (its reader has logged why).
            const std::string damaged =
                concat("damaged resource \"", path, "\" (", kindName, "): ", file.string(), " cannot be read");
            Log::warning(concat("resources: ", damaged));
            s.misses.emplace(key, damaged);
            return Failure{damaged};
        }
        s.cache.emplace(key, resource);
        return resource;
    }
    Log::warning(concat("resources: no ", kindName, " \"", path, "\" in ", base.string()));
    s.misses.emplace(key, missing);
    return Failure{missing};
}

std::vector<std::shared_ptr<void>> Resources::loadAll(std::string_view kindName, std::string_view folder) {
    std::vector<std::shared_ptr<void>> out;
    const Kind* kind = kindNamed(kindName);
    if (!kind) return out;
    if (!folder.empty() && !isSafePath(folder)) {
        Log::error(concat("resources: refused folder \"", folder, "\" (", kindName, ")"));
        return out;
    }
    const fs::path dir = folder.empty() ? root() : root() / std::string(folder);
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) {
        Log::warning(concat("resources: no folder \"", folder, "\" in ", root().string()));
        return out;
    }
    // Stems of the files of this kind, once each; load() picks the extension.
    std::set<std::string> stems;
    for (const auto& entry : it) {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError)) continue;
        const std::string extension = entry.path().extension().string();
        // The comparison is exact, so a file ending in ".PNG" is skipped when the kind lists
        // ".png".
        if (std::find(kind->extensions.begin(), kind->extensions.end(), extension) == kind->extensions.end()) continue;
        stems.insert(entry.path().stem().string());
    }
    const std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
    // A resource that fails to load is left out, so the list can be shorter than the set of names.
    for (const auto& stem : stems)
        if (auto resource = load(kindName, prefix + stem)) out.push_back(std::move(resource));
    return out;
}

} // namespace engine
