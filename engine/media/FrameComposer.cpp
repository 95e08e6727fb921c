/*
 * Keeps one process-wide list of contributors, sorted by draw order as each arrives, and walks it
 * to fill a frame's draw list.
 */
#include "engine/media/FrameComposer.h"

#include <algorithm>

namespace engine {
namespace {

// Built on first use, so static objects elsewhere can register during start-up.
std::vector<std::shared_ptr<DrawContributor>>& contributors() {
    static std::vector<std::shared_ptr<DrawContributor>> list;
    return list;
}

} // namespace

void FrameComposer::add(std::shared_ptr<DrawContributor> contributor) {
    auto& list = contributors();
    list.push_back(std::move(contributor));
    // Equal orders keep the order of adding.
    std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) { return a->drawOrder() < b->drawOrder(); });
}

void FrameComposer::compose(World& world, DrawList& list, Vec2 screenSize) {
    for (auto& c : contributors()) c->contribute(world, list, screenSize);
}

} // namespace engine
