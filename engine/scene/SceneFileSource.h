#pragma once
// Scenes and object templates from the files of a content folder (format: README.md):
//   scenes/<name>.json      one scene
//   templates/<name>.json   one object template
//   scenes/build.json       {"scenes": ["Abertura", ...]}: the build's scenes in order; the first opens first
//
// A scene file is read whole and built in two passes (objects, then references). Any error — in
// the scene or in a template it uses — is reported with file, object path and field, every error
// of the file at once, and nothing of the scene opens. Templates load on first use and stay cached
// as detached objects that never wake; instancing copies them (World::instantiate).
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/scene/ObjectTreeBuilder.h"

namespace engine {

class SceneFileSource final : public SceneSource, private TemplateLibrary {
public:
    // The default is the app's content folder (see Resources::contentFolder()).
    SceneFileSource();
    explicit SceneFileSource(std::filesystem::path contentFolder);
    ~SceneFileSource() override;

    bool has(const std::string& name) const override;
    Result<> build(const std::string& name, Scene& scene) override;
    std::string firstScene() const override;

    // The scenes of scenes/build.json, in order (empty, with a log line, if it is missing or bad).
    const std::vector<std::string>& buildOrder() const { return buildOrder_; }
    const std::filesystem::path& contentFolder() const { return folder_; }
    std::filesystem::path sceneFile(std::string_view name) const;
    std::filesystem::path templateFile(std::string_view name) const;

    // A template's root, loaded once; a failure carries every error.
    Result<SceneObject*> templateRoot(const std::string& name) override;
    bool hasCachedTemplate(std::string_view name) const { return templates_.count(std::string(name)) != 0; }

    // Scene and template names are plain file names: no '/', '\', NUL, "." or "..".
    static bool isPlainName(std::string_view name);

private:
    Result<SceneObject*> templateRoot(std::string_view name, LoadErrors& errors) override;
    void readBuildOrder();
    // A file's name in messages.
    std::string shown(const std::filesystem::path& file) const;

    std::filesystem::path folder_;
    std::vector<std::string> buildOrder_;
    std::map<std::string, std::shared_ptr<SceneObject>, std::less<>> templates_;
    std::vector<std::string> cachedInOrder_;
    // Templates being built now (a template may refer to itself or to one that refers back).
    std::map<std::string, std::shared_ptr<SceneObject>, std::less<>> building_;
    // Templates that failed during the current load, reported once per load.
    std::set<std::string, std::less<>> failed_;
    int depth_ = 0;
};

} // namespace engine
