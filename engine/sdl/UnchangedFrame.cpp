/*
 * Keeps a copy of the last draw list with the texture versions seen at that moment, and compares a
 * new list with both. The versions are saved separately because a texture can change its pixels
 * while the command pointing to it stays equal.
 */
#include "engine/sdl/UnchangedFrame.h"

namespace engine {
namespace {

std::uint64_t versionOf(const DrawCommand& command) { return command.texture ? command.texture->version() : 0; }

} // namespace

bool UnchangedFrame::matches(const DrawList& list, Vec2 size) const {
    if (!known_ || size != size_ || list.clearColor() != drawn_.clearColor()) return false;
    const auto& now = list.commands();
    const auto& then = drawn_.commands();
    // Equal counts also keep the index within versions_, which has one entry per remembered
    // command.
    if (now.size() != then.size()) return false;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (versionOf(now[i]) != versions_[i] || !(now[i] == then[i])) return false;
    return true;
}

void UnchangedFrame::remember(const DrawList& list, Vec2 size) {
    drawn_ = list;
    size_ = size;
    versions_.clear();
    for (const auto& command : list.commands()) versions_.push_back(versionOf(command));
    known_ = true;
}

} // namespace engine
