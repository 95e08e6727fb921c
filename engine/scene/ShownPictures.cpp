/*
 * Walks a scene's JSON tree depth first and gathers the picture paths it names, passing over what
 * starts hidden. shownPictures() reads the file and starts collect() at the root descriptions;
 * collect() calls itself for children, adding to one shared list. Templates are not opened, so a
 * picture named only in a template is not in the result.
 */
#include "engine/scene/ShownPictures.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/scene/JsonFile.h"
#include "engine/scene/LoadErrors.h"

namespace engine {
namespace {

// The fields that name the picture an object shows (UI images, raw images, sprites).
constexpr std::array<std::string_view, 2> kPictureFields = {"texture", "sprite"};

// A missing or non-boolean value is not false, so an object without "active" counts as shown.
bool isFalse(const JsonValue* value) { return value && value->isBool() && !value->asBool(); }

void collect(const JsonValue& object, std::vector<std::string>& out) {
    // Returning here also skips the children, whatever their own "active" says.
    if (!object.isObject() || isFalse(object.find("active"))) return;
    if (const JsonValue* components = object.find("components"); components && components->isArray()) {
        for (std::size_t i = 0; i < components->size(); ++i) {
            const JsonValue& component = (*components)[i];
            if (!component.isObject() || isFalse(component.find("enabled"))) continue;
            const JsonValue* fields = component.find("fields");
            if (!fields || !fields->isObject()) continue;
            for (std::string_view name : kPictureFields) {
                const JsonValue* picture = fields->find(name);
                if (!picture || !picture->isString()) continue;
                std::string path(picture->asString());
                // Keeps the first mention: paths met as a, b, a give a, b.
                if (std::find(out.begin(), out.end(), path) == out.end()) out.push_back(std::move(path));
            }
        }
    }
    if (const JsonValue* children = object.find("children"); children && children->isArray())
        for (std::size_t i = 0; i < children->size(); ++i) collect((*children)[i], out);
}

} // namespace

std::vector<std::string> shownPictures(const std::filesystem::path& sceneFile) {
    std::vector<std::string> out;
    // Needed by readJsonFile() but never reported from here.
    LoadErrors errors(sceneFile.string());
    const std::optional<JsonDocument> document = readJsonFile(sceneFile, errors);
    if (!document || !document->root().isObject()) return out;
    if (const JsonValue* objects = document->root().find("objects"); objects && objects->isArray())
        for (std::size_t i = 0; i < objects->size(); ++i) collect((*objects)[i], out);
    return out;
}

} // namespace engine
