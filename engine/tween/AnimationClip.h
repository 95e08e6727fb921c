#pragma once
// A clip of keyframe curves on transform properties of an object and the objects under it, as
// content files give them (resource kind "animationClip", files under Resources/, e.g.
// "Animacoes/Pular"; the file format is read in engine/scene/AnimationClipFile.h).
//
// ClipPose puts an object in a clip's pose at a time. Only the animated parts of a transform
// change: a clip on localPosition.y leaves x and z where they are. Rotation curves are Euler
// degrees; the angles a clip does not animate keep what the object had when the pose first
// touched it (reading them back each time would not give the same three angles).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AssetKind.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/AnimationCurve.h"

namespace engine {

enum class ClipProperty { PositionX, PositionY, PositionZ, RotationX, RotationY, RotationZ, ScaleX, ScaleY, ScaleZ };

// "localPosition.x", "localRotation.y" (Euler degrees), "localScale.z" …
const char* clipPropertyName(ClipProperty property);
std::optional<ClipProperty> clipPropertyNamed(std::string_view name);

struct ClipCurve {
    std::string path;  // the animated object under the clip's object ("Asa/Ponta"); "" for itself
    ClipProperty property = ClipProperty::PositionX;
    AnimationCurve curve;
};

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds; 0 or less: up to the last key
    bool loop = false;
    std::vector<ClipCurve> curves;

    float duration() const;
    // The time within the clip for a time since it began: around again when looping, held at the
    // end when not.
    float clipTime(float sinceStart) const;
};

template <>
struct AssetKind<AnimationClip> {
    static constexpr const char* name = "animationClip";
};

class ClipPose {
public:
    // Poses `root` and the objects under it; objects a curve's path does not find are skipped.
    void apply(const std::shared_ptr<const AnimationClip>& clip, SceneObject& root, float clipTime);
    // Forgets the objects found and their kept angles (the next apply looks again).
    void reset();

private:
    struct Target {
        ObjectRef object;
        Vec3 keptEuler{0};
    };
    void bind(SceneObject& root);

    std::shared_ptr<const AnimationClip> clip_;
    ObjectRef root_;
    std::vector<Target> targets_;
    std::vector<int> curveTarget_;  // per curve, its index in targets_ (-1: not found)
};

} // namespace engine
