#pragma once
// Layers of scene objects as bits of a mask (layer 0 .. 31). Layer 2 is "Ignore Raycast":
// ray picks and pointer presses through the camera pass through its objects unless asked for.
namespace engine {

struct LayerMask {
    static constexpr int IgnoreRaycast = 2;
    static constexpr int AllLayers = ~0;
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycast);

    // Layers outside 0 .. 31 are in no mask.
    static constexpr bool contains(int mask, int layer) {
        return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
    }
};

} // namespace engine
