#pragma once
// What the references of one file resolve against: its own objects by path, and templates by name.
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

class SceneObject;

class ReferenceScope {
public:
    virtual ~ReferenceScope() = default;
    // The object at a path of this file.
    virtual Result<SceneObject*> object(std::string_view path) = 0;
    // The root of a template (loaded on first use).
    virtual Result<SceneObject*> templateRoot(std::string_view name) = 0;
};

} // namespace engine
