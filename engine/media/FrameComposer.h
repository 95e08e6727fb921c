#pragma once
// Builds a frame's draw list from the open scenes. Each renderer of a kind of thing (world
// sprites and lines through the main camera, UI canvases) contributes in its draw order;
// lower orders draw first, so screen canvases land on top of the world.
#include <memory>
#include <vector>

#include "engine/media/DrawList.h"

namespace engine {

class World;

class DrawContributor {
public:
    virtual ~DrawContributor() = default;
    virtual int drawOrder() const = 0;
    virtual void contribute(World& world, DrawList& list, Vec2 screenSize) = 0;
};

class FrameComposer {
public:
    static void add(std::shared_ptr<DrawContributor> contributor);
    static void compose(World& world, DrawList& list, Vec2 screenSize);
};

// Registers a contributor from a static object beside it.
template <typename T>
struct DrawContributorRegistration {
    DrawContributorRegistration() { FrameComposer::add(std::make_shared<T>()); }
};

} // namespace engine
