#pragma once
// The table the scene loader resolves resource fields through: one loader per resource kind
// ("texture", "audio"; see AssetKind.h). Resources fills it for the kinds it knows, so the loader
// itself needs no media type. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AssetLoaders {
public:
    // Gives the resource at a path ("Imagens/BtnMusicaON"), or nullptr when there is none.
    using Loader = std::function<std::shared_ptr<void>(const std::string& path)>;

    // Replaces any loader of that kind.
    static void set(const std::string& kind, Loader loader);
    // nullptr when no loader serves the kind.
    static const Loader* find(std::string_view kind);
};

} // namespace engine
