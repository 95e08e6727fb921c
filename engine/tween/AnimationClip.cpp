/*
 * Evaluates a clip's curves at a time and writes the results to the transforms they name.
 * clipTime() first brings elapsed time into the clip. ClipPose::apply() then resolves curve paths
 * to objects, once per pairing of clip and root, gathers the curve values per object, and sets
 * only the transform parts that have a curve.
 */
#include "engine/tween/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The order must match ClipProperty, whose values index this table. ClipPose::apply() also relies
// on the grouping in threes.
constexpr const char* kPropertyNames[] = {"localPosition.x", "localPosition.y", "localPosition.z",
                                          "localRotation.x", "localRotation.y", "localRotation.z",
                                          "localScale.x",    "localScale.y",    "localScale.z"};

} // namespace

const char* clipPropertyName(ClipProperty property) { return kPropertyNames[static_cast<int>(property)]; }

std::optional<ClipProperty> clipPropertyNamed(std::string_view name) {
    for (int i = 0; i < 9; ++i)
        if (name == kPropertyNames[i]) return static_cast<ClipProperty>(i);
    return std::nullopt;
}

float AnimationClip::duration() const {
    if (length > 0) return length;
    // Looks at all keys, not just each curve's last one, because a curve's keys may be out of
    // order.
    float last = 0;
    for (const ClipCurve& c : curves)
        for (const Keyframe& k : c.curve.keys) last = std::max(last, k.time);
    return last;
}

float AnimationClip::clipTime(float sinceStart) const {
    const float d = duration();
    if (d <= 0) return 0;
    if (!loop) return std::clamp(sinceStart, 0.0f, d);
    // In a looping clip of 2 seconds, 5 becomes 1. fmod keeps the sign, so -0.5 stays -0.5 and the
    // next line moves it to 1.5.
    const float t = std::fmod(sinceStart, d);
    return t < 0 ? t + d : t;
}

void ClipPose::reset() {
    clip_.reset();
    root_.reset();
    targets_.clear();
    curveTarget_.clear();
}

// Fills curveTarget_ with one entry per curve, in curve order, which apply() indexes in step with
// the curves. Curves with the same path share one target, so their axes end up in a single write.
void ClipPose::bind(SceneObject& root) {
    targets_.clear();
    curveTarget_.clear();
    // Runs parallel to targets_: the path at an index belongs to the target at that index.
    std::vector<std::string> paths;
    for (const ClipCurve& c : clip_->curves) {
        SceneObject* o = c.path.empty() ? &root : root.findChild(c.path);
        if (!o) {
            curveTarget_.push_back(-1);
            continue;
        }
        const auto found = std::find(paths.begin(), paths.end(), c.path);
        if (found != paths.end()) {
            curveTarget_.push_back(static_cast<int>(found - paths.begin()));
            continue;
        }
        paths.push_back(c.path);
        targets_.push_back({ObjectRef(o), o->localEulerAngles()});
        curveTarget_.push_back(static_cast<int>(targets_.size()) - 1);
    }
}

void ClipPose::apply(const std::shared_ptr<const AnimationClip>& clip, SceneObject& root, float clipTime) {
    if (!clip) return;
    // Both the clip and the root must be unchanged for the bindings to hold. clip_ is assigned
    // before bind(), which reads the curves from it.
    if (clip != clip_ || root_.get() != &root) {
        clip_ = clip;
        root_ = ObjectRef(&root);
        bind(root);
    }
    // Per target: which of position, rotation and scale (x, y, z each) the clip sets, and to what.
    struct Values {
        Vec3 value[3]{Vec3(0), Vec3(0), Vec3(0)};
        bool set[3][3]{};
    };
    std::vector<Values> values(targets_.size());
    for (std::size_t i = 0; i < clip_->curves.size(); ++i) {
        const int t = curveTarget_[i];
        if (t < 0) continue;
        const int p = static_cast<int>(clip_->curves[i].property);
        Values& v = values[static_cast<std::size_t>(t)];
        // The property number splits into group and axis: RotationY is 4, so 4 / 3 gives group 1,
        // rotation, and 4 % 3 gives axis 1, y.
        v.value[p / 3][p % 3] = clip_->curves[i].curve.evaluate(clipTime);
        v.set[p / 3][p % 3] = true;
    }
    for (std::size_t t = 0; t < targets_.size(); ++t) {
        SceneObject* o = targets_[t].object.get();
        // The object may have gone since it was bound; the remaining targets are still posed.
        if (!o) continue;
        const Values& v = values[t];
        // Position and scale are read afresh, so other code may move the axes without a curve.
        // Rotation starts from the angles kept at binding.
        const Vec3 start[3] = {o->localPosition(), targets_[t].keptEuler, o->localScale()};
        Vec3 out[3];
        bool any[3] = {false, false, false};
        for (int group = 0; group < 3; ++group) {
            out[group] = start[group];
            for (int axis = 0; axis < 3; ++axis)
                if (v.set[group][axis]) {
                    out[group][axis] = v.value[group][axis];
                    any[group] = true;
                }
        }
        if (any[0]) o->setLocalPosition(out[0]);
        if (any[1]) o->setLocalEulerAngles(out[1]);
        if (any[2]) o->setLocalScale(out[2]);
    }
}

} // namespace engine
