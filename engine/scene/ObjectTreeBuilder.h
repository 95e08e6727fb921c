#pragma once
// Builds scene objects from the object descriptions of a scene or template file (see README.md),
// in two passes: add() makes every object, component and plain value of the file; resolve() then
// sets the references, so a reference may point at an object described later. The objects stay
// detached (in no scene, never awake) until the caller places them.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/JsonDocument.h"
#include "engine/scene/LoadErrors.h"
#include "engine/scene/ReferenceScope.h"

namespace engine {

class TemplateLibrary {
public:
    virtual ~TemplateLibrary() = default;
    // The root of a template, loaded on first use; on a failure the template file's own errors
    // are added to `errors`.
    virtual Result<SceneObject*> templateRoot(std::string_view name, LoadErrors& errors) = 0;
};

class ObjectTreeBuilder final : private ReferenceScope {
public:
    // Scene paths start at a root's name ("Canvas/Panel"); template paths at the template root's
    // children ("Panel/Button"), the root itself being ".".
    enum class Paths { FromSceneRoots, FromTemplateRoot };
    // Object trees nest no deeper than this.
    static constexpr int kMaxDepth = 128;

    ObjectTreeBuilder(LoadErrors& errors, TemplateLibrary* templates, Paths paths);

    // Pass 1 for one root description, which must outlive the builder; nullptr if unusable.
    std::shared_ptr<SceneObject> add(const JsonValue& description, std::string_view where);
    // Pass 2, after every add().
    void resolve();

    const std::vector<std::shared_ptr<SceneObject>>& roots() const { return roots_; }

private:
    struct Pending {
        Component* component;
        const TypeInfo* type;
        const JsonValue* fields;
        std::string objectPath;
    };

    Result<SceneObject*> object(std::string_view path) override;
    Result<SceneObject*> templateRoot(std::string_view name) override;
    std::shared_ptr<SceneObject> build(const JsonValue& description, SceneObject* parent, std::size_t index,
                                       std::string_view rootWhere, int depth);
    void place(SceneObject& object, const JsonValue& description, const std::string& path);
    void addComponents(SceneObject& object, const JsonValue& list, const std::string& path);

    LoadErrors& errors_;
    TemplateLibrary* templates_;
    Paths paths_;
    std::vector<std::shared_ptr<SceneObject>> roots_;
    std::vector<Pending> pending_;
    std::unordered_map<std::string, SceneObject*> resolved_;
};

} // namespace engine
