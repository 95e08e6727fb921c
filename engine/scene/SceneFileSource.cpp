/*
 * Turns JSON files into scene objects through ObjectTreeBuilder, one builder per file. The
 * constructor reads the build list; build() then adds a scene's descriptions, resolves their
 * references and gives the roots to the Scene once no error is left standing. The builder gets
 * this object as its TemplateLibrary, so a template that uses another brings control back into
 * templateRoot() before the first has finished. Those nested calls share depth_, building_,
 * failed_ and cachedInOrder_, which tell an outermost load from an inner one and let a failed load
 * be undone.
 */
#include "engine/scene/SceneFileSource.h"

#include <algorithm>
#include <system_error>

#include "engine/core/BackgroundWork.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/JsonValues.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// A chain of templates, each using the next, goes no deeper than this.
constexpr int kMaxTemplateDepth = 64;

// The error_code overload does not throw: a path that cannot be examined counts as no file.
bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Checks the file's own name against the one it declares, if it declares one.
void checkDeclaredName(const JsonValue& document, const char* key, std::string_view name, LoadErrors& errors) {
    const JsonValue* declared = document.find(key);
    if (!declared) return;
    if (!declared->isString())
        errors.add(concat("\"", key, "\": expected a string, got ", describeJson(*declared)));
    else if (declared->asString() != name)
        errors.add(concat("\"", key, "\": the file of \"", name, "\" says \"", declared->asString(), "\""));
}

} // namespace

SceneFileSource::SceneFileSource() : SceneFileSource(Resources::contentFolder()) {}

SceneFileSource::SceneFileSource(fs::path contentFolder) : folder_(std::move(contentFolder)) { readBuildOrder(); }

SceneFileSource::~SceneFileSource() = default;

bool SceneFileSource::isPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The length 3 is given because the set holds a NUL, at which a plain literal would end and
    // leave only the two slashes.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

fs::path SceneFileSource::sceneFile(std::string_view name) const { return folder_ / "scenes" / (std::string(name) + ".json"); }

fs::path SceneFileSource::templateFile(std::string_view name) const {
    return folder_ / "templates" / (std::string(name) + ".json");
}

std::string SceneFileSource::shown(const fs::path& file) const { return file.lexically_normal().string(); }

// All or nothing: one bad entry leaves buildOrder_ empty, though the loop still goes on to report
// the other entries. A missing file is only a warning, since scenes can be opened by name without
// the list.
void SceneFileSource::readBuildOrder() {
    const fs::path file = folder_ / "scenes" / "build.json";
    if (!isFile(file)) {
        Log::warning(concat("scenes: no build list ", shown(file)));
        return;
    }
    LoadErrors errors(shown(file));
    std::vector<std::string> order;
    if (auto document = readJsonFile(file, errors)) {
        const JsonValue* scenes = document->root().find("scenes");
        for (const auto& key : unknownKeys(document->root(), {"scenes"})) errors.add(concat("unknown key \"", key, "\""));
        if (!scenes || !scenes->isArray()) {
            errors.add("expected {\"scenes\": [names]}");
        } else {
            for (std::size_t i = 0; i < scenes->size(); ++i) {
                std::string name;
                const std::string where = concat("scenes[", i, "]");
                if (std::string error = readString((*scenes)[i], name); !error.empty())
                    errors.add(where, error);
                else if (!isPlainName(name))
                    errors.add(where, concat("\"", name, "\" is not a scene name"));
                else if (std::find(order.begin(), order.end(), name) != order.end())
                    errors.add(where, concat("\"", name, "\" is listed twice"));
                else {
                    // The name stays in the list even without a file, so has() says true for it
                    // and the error comes from build().
                    if (!isFile(sceneFile(name))) Log::warning(concat("scenes: \"", name, "\" is listed but has no file"));
                    order.push_back(std::move(name));
                }
            }
        }
    }
    if (!errors.empty()) {
        Log::error(errors.text());
        return;
    }
    buildOrder_ = std::move(order);
}

bool SceneFileSource::has(const std::string& name) const {
    if (!isPlainName(name)) return false;
    return std::find(buildOrder_.begin(), buildOrder_.end(), name) != buildOrder_.end() || isFile(sceneFile(name));
}

std::string SceneFileSource::firstScene() const { return buildOrder_.empty() ? std::string() : buildOrder_.front(); }

Result<> SceneFileSource::build(const std::string& name, Scene& scene) {
    if (!isPlainName(name)) return Failure{concat("\"", name, "\" is not a scene name")};
    // Depth 0 means no load is under way, so templates that failed earlier get a new try, for
    // instance after their files were edited. Clearing at a deeper level would report the same
    // broken template again within one load.
    if (depth_ == 0) failed_.clear();
    const fs::path file = sceneFile(name);
    LoadErrors errors(shown(file));
    ObjectTreeBuilder builder(errors, this, ObjectTreeBuilder::Paths::FromSceneRoots);
    ++depth_;
    const auto document = readJsonFile(file, errors);
    if (document && !document->root().isObject()) {
        errors.add(concat("expected {\"scene\": name, \"objects\": [...]}, got ", describeJson(document->root())));
    } else if (document) {
        for (const auto& key : unknownKeys(document->root(), {"scene", "objects"}))
            errors.add(concat("unknown key \"", key, "\" in a scene file"));
        checkDeclaredName(document->root(), "scene", name, errors);
        const JsonValue* objects = document->root().find("objects");
        if (!objects || !objects->isArray()) {
            errors.add("a scene file needs \"objects\": [...]");
        } else {
            // The result of add() can be ignored: the builder keeps the roots, and the errors are
            // looked at once below, after both passes.
            for (std::size_t i = 0; i < objects->size(); ++i) builder.add((*objects)[i], concat("objects[", i, "]"));
            builder.resolve();
        }
    }
    --depth_;
    if (!errors.empty()) return Failure{errors.text()};
    // Reached only with no errors, so a failed build leaves the scene as it was.
    for (const auto& root : builder.roots()) scene.addRoot(root);
    return {};
}

// The entry for callers outside a load. A bad or unknown name gives just the one-line failure; a
// template that was read and found faulty gives that line followed by its collected errors.
Result<SceneObject*> SceneFileSource::templateRoot(const std::string& name) {
    if (depth_ == 0) failed_.clear();
    LoadErrors errors(shown(templateFile(name)));
    Result<SceneObject*> root = templateRoot(std::string_view(name), errors);
    if (!root && !errors.empty()) return Failure{concat(root.error(), "\n", errors.text())};
    return root;
}

// Failures before the file is read add nothing to `errors`, so the caller has to report the
// returned Failure itself.
Result<SceneObject*> SceneFileSource::templateRoot(std::string_view name, LoadErrors& errors) {
    if (!isPlainName(name)) return Failure{concat("\"", name, "\" is not a template name")};
    if (auto it = templates_.find(name); it != templates_.end()) return it->second.get();
    // A template still resolving its references is answered with its unfinished root. If A refers
    // to B and B back to A, B gets A's root here and the loop ends instead of loading A again.
    if (auto it = building_.find(name); it != building_.end()) return it->second.get();
    if (failed_.count(name)) return Failure{concat("template \"", name, "\" has errors")};
    const fs::path file = templateFile(name);
    if (!isFile(file)) {
        failed_.emplace(name);
        return Failure{concat("unknown template \"", name, "\" (no file ", shown(file), ")")};
    }
    // A scene takes one level itself: its first template starts at depth_ 1, the 63rd in a chain
    // at 63, and the 64th is refused. The name is not put in failed_, because a shorter chain may
    // still reach it.
    if (depth_ >= kMaxTemplateDepth)
        return Failure{concat("templates use templates deeper than ", kMaxTemplateDepth, " levels")};

    LoadErrors own(shown(file));
    // Marks the end of the cache, so that a failure can drop just what was added after this point.
    const std::size_t cachedBefore = cachedInOrder_.size();
    std::shared_ptr<SceneObject> root;
    // A template's pictures and sounds are read when a copy of it needs them.
    BackgroundWork::Defer later;
    ++depth_;
    const auto document = readJsonFile(file, own);
    if (document && !document->root().isObject()) {
        own.add(concat("expected {\"template\": name, \"root\": {...}}, got ", describeJson(document->root())));
    } else if (document) {
        for (const auto& key : unknownKeys(document->root(), {"template", "root"}))
            own.add(concat("unknown key \"", key, "\" in a template file"));
        checkDeclaredName(document->root(), "template", name, own);
        const JsonValue* description = document->root().find("root");
        if (!description) {
            own.add("a template file needs \"root\": {...}");
        } else {
            ObjectTreeBuilder builder(own, this, ObjectTreeBuilder::Paths::FromTemplateRoot);
            root = builder.add(*description, "root");
            if (root) {
                const std::string key(name);
                // Entered between the two passes: the root exists by now, and resolve() is what
                // may ask for this template again.
                building_[key] = root;
                builder.resolve();
                // Removed even when resolve() found errors; building_ is searched before failed_,
                // so a broken root left here would be handed out later.
                building_.erase(key);
            }
        }
    }
    --depth_;
    // A root alone is not enough, as add() can return one and still have recorded errors.
    if (own.empty() && root) {
        templates_.emplace(std::string(name), root);
        cachedInOrder_.emplace_back(name);
        return root.get();
    }
    // Templates cached while this one was built may point into it: they go too, and load again
    // when next asked for.
    while (cachedInOrder_.size() > cachedBefore) {
        // With 2 templates cached before and 2 more during this build, the last two go and the
        // first 2 stay.
        templates_.erase(cachedInOrder_.back());
        cachedInOrder_.pop_back();
    }
    failed_.emplace(name);
    // The details go to the caller's list once; later requests in the same load stop at failed_
    // with the short line.
    errors.append(own);
    return Failure{concat("template \"", name, "\" has errors")};
}

} // namespace engine
