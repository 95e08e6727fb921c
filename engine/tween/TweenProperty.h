#pragma once
// The properties of a scene object a tween can move, under the names scene data and callers use.
#include <optional>
#include <string_view>

namespace engine {

enum class TweenProperty {
    LocalScale,        // "localScale", 3-vector
    AnchoredPosition,  // "anchoredPosition", x and y of the UI rectangle's anchored position
    LocalPosition,     // "localPosition", 3-vector
    // "rotation", Euler degrees of the world rotation, moved component-wise. The start is read
    // back from the rotation as angles in [0, 360), so from -10 (read as 350) to 10 turns the long way.
    Rotation,
};

const char* tweenPropertyName(TweenProperty property);
std::optional<TweenProperty> tweenPropertyNamed(std::string_view name);

} // namespace engine
