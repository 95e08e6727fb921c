/*
 * Maps tween properties to their text names and back by searching one small table, so both
 * directions agree.
 */
#include "engine/tween/TweenProperty.h"

#include <array>
#include <utility>

namespace engine {
namespace {

// A new property needs a row here and a larger count.
constexpr std::array<std::pair<TweenProperty, const char*>, 4> kNames{{
    {TweenProperty::LocalScale, "localScale"},
    {TweenProperty::AnchoredPosition, "anchoredPosition"},
    {TweenProperty::LocalPosition, "localPosition"},
    {TweenProperty::Rotation, "rotation"},
}};

} // namespace

const char* tweenPropertyName(TweenProperty property) {
    for (const auto& [p, name] : kNames)
        if (p == property) return name;
    return "?";
}

// The match is exact, including case; no match gives an empty optional.
std::optional<TweenProperty> tweenPropertyNamed(std::string_view name) {
    for (const auto& [p, n] : kNames)
        if (name == n) return p;
    return std::nullopt;
}

} // namespace engine
