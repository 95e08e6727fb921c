#pragma once
// Names the kind of a resource type for scene files and the resource loaders.
// A media type declares: template <> struct AssetKind<Texture> { static constexpr const char* name = "texture"; };
namespace engine {

template <typename T>
struct AssetKind;

} // namespace engine
