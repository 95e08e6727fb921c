#pragma once
// Tells whether a frame's draw list would draw exactly the pixels of the last one drawn: the
// same commands in the same order, over textures whose pixels have not changed since. Then
// nothing needs drawing or presenting, and a still screen costs no rendering at all.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/media/DrawList.h"

namespace engine {

class UnchangedFrame {
public:
    // True when `list` on a screen of `size` is the frame remembered last.
    bool matches(const DrawList& list, Vec2 size) const;
    // Remembers `list` as the frame now drawn.
    void remember(const DrawList& list, Vec2 size);
    // The next frame draws whatever it holds (the screen's pixels were lost or asked for).
    void forget() { known_ = false; }

private:
    bool known_ = false;
    Vec2 size_{0, 0};
    DrawList drawn_;
    std::vector<std::uint64_t> versions_;  // of each command's texture, 0 for none
};

} // namespace engine
