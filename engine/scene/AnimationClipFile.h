#pragma once
// Animation clip files: Resources/<path>.json, loaded as the resource kind "animationClip"
// (Resources::load<AnimationClip>("Animacoes/Pular"), or an AssetRef field in a scene file).
//
//   { "clip": "Pular", "length": 1, "loop": false,
//     "curves": [
//       {"property": "localPosition.y", "keys": [[0, 0], [0.5, 0.6], [1, 0]]},
//       {"path": "Asa", "property": "localRotation.z", "tangents": "linear", "keys": [[0, 0], [1, 90]]},
//       {"property": "localScale.x", "keys": [{"time": 0, "value": 1, "inTangent": 0, "outTangent": 2}]}]}
//
// "clip" (the name; when left out the file's name, and when given it must be that), "length"
// (seconds; left out: up to the last key) and "loop" (false) may be left out. A curve needs
// "property" (localPosition / localRotation (Euler degrees) / localScale, ".x", ".y" or ".z") and
// "keys", each [time, value] or an object with "time", "value" and optional "inTangent" and
// "outTangent". "path" names the animated object under the clip's object. "tangents" sets the
// slopes of [time, value] keys: "smooth" (the default: through the neighbours), "linear" (straight
// lines between keys) or "flat" (easing in and out of every key). Reading is strict, as for
// scene files: anything unknown or of the wrong type is an error and no clip loads.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/LoadErrors.h"
#include "engine/tween/AnimationClip.h"

namespace engine {

// nullptr with the reasons in `errors`.
std::shared_ptr<AnimationClip> parseAnimationClip(std::string_view text, const std::string& name, LoadErrors& errors);
std::shared_ptr<AnimationClip> readAnimationClipFile(const std::filesystem::path& file, LoadErrors& errors);

} // namespace engine
