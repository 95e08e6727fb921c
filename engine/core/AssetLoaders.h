#pragma once
// The table the scene loader resolves resource fields through: one loader per resource kind
// ("texture", "audio"; see AssetKind.h). Resources fills it for the kinds it knows, so the loader
// itself needs no media type. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

class AssetLoaders {
public:
    // Gives the resource at a path ("Imagens/BtnMusicaON"), or why there is none, in words that
    // tell a missing file from a damaged one.
    using Finder = std::function<Result<std::shared_ptr<void>>(const std::string& path)>;
    // The same without the reason: nullptr when there is none.
    using Loader = std::function<std::shared_ptr<void>(const std::string& path)>;

    // Replaces any loader of that kind.
    static void set(const std::string& kind, Finder finder);
    // nullptr when no loader serves the kind.
    static const Finder* finder(std::string_view kind);
    static const Loader* find(std::string_view kind);
};

} // namespace engine
