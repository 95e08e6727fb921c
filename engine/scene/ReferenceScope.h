#pragma once
// What the references of one file resolve against: its own objects by path, and templates by name.
#include <string>
#include <string_view>

namespace engine {

class SceneObject;

class ReferenceScope {
public:
    virtual ~ReferenceScope() = default;
    // The object at a path of this file; nullptr with the reason in `why`.
    virtual SceneObject* object(std::string_view path, std::string& why) = 0;
    // The root of a template (loaded on first use); nullptr with the reason in `why`.
    virtual SceneObject* templateRoot(std::string_view name, std::string& why) = 0;
};

} // namespace engine
