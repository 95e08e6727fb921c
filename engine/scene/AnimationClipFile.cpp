/*
 * Turns clip JSON into an AnimationClip and registers that loader with Resources. Both entry
 * points parse a document and give its root to a ClipReader, which walks the members in file order
 * and notes problems in the caller's LoadErrors, mostly carrying on so that one run reports many.
 * Each curve's keys are gathered first and then sorted and given slopes by setTangents(). A clip
 * is returned only if the error list is empty at the end, so the list must also be empty at the
 * start.
 */
#include "engine/scene/AnimationClipFile.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/scene/JsonFile.h"

namespace engine {
namespace {

enum class Tangents { Smooth, Linear, Flat };

// Slopes for the keys given as [time, value] (those not `given` with their own), in time order.
void setTangents(std::vector<Keyframe>& keys, std::vector<bool>& given, Tangents mode) {
    // Indices are sorted instead of the keys, so that keys and their given flags move together.
    // The stable sort leaves keys with the same time in file order.
    std::vector<std::size_t> order(keys.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a].time < keys[b].time; });
    std::vector<Keyframe> sorted;
    std::vector<bool> sortedGiven;
    for (std::size_t i : order) {
        sorted.push_back(keys[i]);
        sortedGiven.push_back(given[i]);
    }
    keys = std::move(sorted);
    given = std::move(sortedGiven);
    const std::size_t n = keys.size();
    auto slope = [&](std::size_t a, std::size_t b) {
        const float dt = keys[b].time - keys[a].time;
        // Two keys at the same time would divide by zero; they get slope 0.
        return dt > 0 ? (keys[b].value - keys[a].value) / dt : 0.0f;
    };
    for (std::size_t i = 0; i < n; ++i) {
        // Keys with their own tangents, flat curves and a lone key keep the tangents they came
        // with.
        if (given[i] || mode == Tangents::Flat || n < 2) continue;
        if (mode == Tangents::Linear) {
            // An end key has a neighbour on one side only, so its outer tangent repeats the
            // nearest segment. With keys [0, 0] and [1, 90] all four tangents are 90.
            keys[i].inTangent = i > 0 ? slope(i - 1, i) : slope(0, 1);
            keys[i].outTangent = i + 1 < n ? slope(i, i + 1) : slope(n - 2, n - 1);
        } else {
            // The slope runs from the previous key to the next one, and an end key stands in for
            // its missing neighbour. Keys [0, 0], [0.5, 0.6], [1, 0] get 1.2, 0 and -1.2.
            const float s = slope(i > 0 ? i - 1 : 0, i + 1 < n ? i + 1 : n - 1);
            keys[i].inTangent = keys[i].outTangent = s;
        }
    }
}

class ClipReader {
public:
    explicit ClipReader(LoadErrors& errors) : errors_(errors) {}

    std::shared_ptr<AnimationClip> read(const JsonValue& root, const std::string& name) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = name;
        if (!root.isObject()) {
            errors_.add("a clip file holds one object");
            return nullptr;
        }
        for (std::size_t i = 0; i < root.size(); ++i) {
            const std::string_view key = root.key(i);
            const JsonValue& v = root.value(i);
            if (key == "clip") {
                if (!v.isString()) errors_.add("clip", "not a text");
                else if (v.asString() != name) errors_.add("clip", concat("\"", v.asString(), "\" is not the file's name \"", name, "\""));
            } else if (key == "length") {
                number(v, "length", clip->length);
            } else if (key == "loop") {
                if (v.isBool()) clip->loop = v.asBool();
                else errors_.add("loop", "not true or false");
            } else if (key == "curves") {
                if (!v.isArray()) errors_.add("curves", "not a list");
                for (std::size_t c = 0; c < v.size(); ++c) curve(v[c], concat("curves[", c, "]"), *clip);
            } else {
                errors_.add(concat("unknown key \"", key, "\""));
            }
        }
        // Any noted problem discards the whole clip, so the steps above may leave it half filled
        // after an error.
        return errors_.empty() ? clip : nullptr;
    }

private:
    bool number(const JsonValue& v, std::string_view where, float& out) {
        // The finite test also refuses numbers too large for a float, such as 1e39. On failure out
        // keeps its earlier value.
        if (!v.isNumber() || !std::isfinite(v.asFloat())) {
            errors_.add(where, "not a number");
            return false;
        }
        out = v.asFloat();
        return true;
    }

    void curve(const JsonValue& v, const std::string& where, AnimationClip& clip) {
        if (!v.isObject()) {
            errors_.add(where, "not an object");
            return;
        }
        ClipCurve curve;
        bool hasProperty = false;
        Tangents tangents = Tangents::Smooth;
        std::vector<bool> given;
        const JsonValue* keys = nullptr;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const std::string_view key = v.key(i);
            const JsonValue& x = v.value(i);
            const std::string field = concat(where, ".", key);
            if (key == "path") {
                if (x.isString()) curve.path = std::string(x.asString());
                else errors_.add(field, "not a text");
            } else if (key == "property") {
                const auto p = x.isString() ? clipPropertyNamed(x.asString()) : std::nullopt;
                if (p) {
                    curve.property = *p;
                    hasProperty = true;
                } else {
                    errors_.add(field, "not localPosition, localRotation or localScale with .x, .y or .z");
                }
            } else if (key == "tangents") {
                const std::string_view t = x.isString() ? x.asString() : "";
                if (t == "smooth") tangents = Tangents::Smooth;
                else if (t == "linear") tangents = Tangents::Linear;
                else if (t == "flat") tangents = Tangents::Flat;
                else errors_.add(field, "not \"smooth\", \"linear\" or \"flat\"");
            } else if (key == "keys") {
                // Only remembered here, because "tangents" may follow "keys" in the file. The
                // pointer stays valid, as the document's values do not move.
                keys = &x;
            } else {
                errors_.add(where, concat("unknown key \"", key, "\""));
            }
        }
        // No return here, so mistakes in the keys are reported in the same run.
        if (!hasProperty) errors_.add(where, "no property");
        if (!keys || !keys->isArray() || keys->size() == 0) {
            errors_.add(where, "no list of keys");
            return;
        }
        for (std::size_t k = 0; k < keys->size(); ++k) {
            const JsonValue& x = (*keys)[k];
            const std::string at = concat(where, ".keys[", k, "]");
            Keyframe key;
            if (x.isArray() && x.size() == 2) {
                // A bad time skips the check of the value, so such a pair gives one error. A pair
                // with a bad number adds no key.
                if (number(x[0], at, key.time) && number(x[1], at, key.value)) {
                    curve.curve.keys.push_back(key);
                    // given needs one entry for each key, since setTangents() reads both lists
                    // with the same index.
                    given.push_back(false);
                }
                continue;
            }
            if (!x.isObject()) {
                errors_.add(at, "neither [time, value] nor an object");
                continue;
            }
            bool time = false, value = false;
            for (std::size_t i = 0; i < x.size(); ++i) {
                const std::string_view name = x.key(i);
                const std::string field = concat(at, ".", name);
                if (name == "time") time = number(x.value(i), field, key.time);
                else if (name == "value") value = number(x.value(i), field, key.value);
                else if (name == "inTangent") number(x.value(i), field, key.inTangent);
                else if (name == "outTangent") number(x.value(i), field, key.outTangent);
                else errors_.add(at, concat("unknown key \"", name, "\""));
            }
            if (!time || !value) errors_.add(at, "needs a time and a value");
            curve.curve.keys.push_back(key);
            // A key written as an object counts as given even when it names one tangent or none:
            // the curve's "tangents" mode does not apply to it, and a slope left out keeps
            // Keyframe's default.
            given.push_back(true);
        }
        setTangents(curve.curve.keys, given, tangents);
        clip.curves.push_back(std::move(curve));
    }

    LoadErrors& errors_;
};

// The lambda runs while static objects are initialised, so the ".json" loader is registered
// without a call from elsewhere. The constant exists only to trigger it.
const bool registered = [] {
    Resources::addKind(AssetKind<AnimationClip>::name,
                       {{".json"}, [](const std::filesystem::path& file, const std::string&) -> std::shared_ptr<void> {
                            LoadErrors errors(file.string());
                            auto clip = readAnimationClipFile(file, errors);
                            // The resource loader has no error list to hand back, so the collected
                            // reasons go to the log and the caller gets null.
                            if (!clip) Log::error(errors.text());
                            return clip;
                        }});
    return true;
}();

} // namespace

std::shared_ptr<AnimationClip> parseAnimationClip(std::string_view text, const std::string& name, LoadErrors& errors) {
    auto document = parseJson(text, errors);
    if (!document) return nullptr;
    return ClipReader(errors).read(document->root(), name);
}

std::shared_ptr<AnimationClip> readAnimationClipFile(const std::filesystem::path& file, LoadErrors& errors) {
    auto document = readJsonFile(file, errors);
    if (!document) return nullptr;
    // The file name without its extension becomes the clip's name: Pular.json gives "Pular", which
    // a "clip" member must then match.
    return ClipReader(errors).read(document->root(), file.stem().string());
}

} // namespace engine
