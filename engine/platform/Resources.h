#pragma once
// Pictures and sounds by resource path, read from the content folder's Resources:
//
//   auto on = Resources::load<Texture>("Imagens/BtnMusicaON");     // Imagens/BtnMusicaON.png
//   auto menu = Resources::load<AudioClip>("Audios/AudioMenu");    // .wav, else .ogg
//   auto frames = Resources::loadAll<Texture>("Imagens/Numeros/3"); // every picture of the folder
//
// A path names a file without its extension, '/' between folders. Results are cached by path and
// shared. A path that finds nothing gives nullptr and one log line; an unreadable file too, the line
// saying it is damaged (and its reader's line why). The miss is remembered, so asking again is quiet until the cache is cleared. Paths that could leave the
// resource folder (absolute, "..", "\") are refused. loadAll goes in plain name order (byte order of
// the file names: "3_10" comes before "3_2"), not natural order. Main thread only.
//
// Every kind registered here also serves AssetRef fields of scene files (see AssetLoaders.h).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AssetKind.h"
#include "engine/core/Result.h"

namespace engine {

class Resources {
public:
    // How files of one kind become resources: extensions tried in order, and the reader
    // (nullptr when the file is unusable; the reader logs why).
    struct Kind {
        std::vector<std::string> extensions;
        std::function<std::shared_ptr<void>(const std::filesystem::path& file, const std::string& resourcePath)> read;
    };

    // The content folder: $MEADOW_CONTENT_DIR when set, else the one this build was made from.
    static std::filesystem::path contentFolder();
    // Where resources are read from; contentFolder()/"Resources" until set. Setting it empties the cache.
    static void setRoot(std::filesystem::path root);
    static std::filesystem::path root();

    template <typename T>
    static std::shared_ptr<T> load(std::string_view path) {
        return std::static_pointer_cast<T>(load(AssetKind<T>::name, path));
    }
    template <typename T>
    static std::vector<std::shared_ptr<T>> loadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& r : loadAll(AssetKind<T>::name, folder)) out.push_back(std::static_pointer_cast<T>(r));
        return out;
    }

    // The same by kind name ("texture", "audio").
    static std::shared_ptr<void> load(std::string_view kind, std::string_view path);
    // The same, or why not: "missing resource \"p\" (kind)" when no file is there (or the path
    // is refused), "damaged resource \"p\" (kind): FILE cannot be read" when its file is unusable.
    static Result<std::shared_ptr<void>> find(std::string_view kind, std::string_view path);
    // "" is the resource folder itself. A missing folder gives an empty list and one log line.
    static std::vector<std::shared_ptr<void>> loadAll(std::string_view kind, std::string_view folder);

    // Forgets loaded resources and remembered misses (those still in use stay alive where held).
    static void clearCache();
    // Forgets only the loaded resources that nobody holds any more, so they are freed; what is in
    // use stays cached and loads again as the same object.
    static void releaseUnused();
    // The loaded resources of a kind that only the cache holds (what releaseUnused lets go), in
    // path order.
    static std::vector<std::shared_ptr<void>> unused(std::string_view kind);
    static void addKind(const std::string& name, Kind kind);
    // A relative path of plain names: no "", ".", ".." step, no leading '/', no '\' or NUL.
    static bool isSafePath(std::string_view path);
};

} // namespace engine
