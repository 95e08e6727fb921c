#pragma once
// The running app as the driver sees it: the world and the SDL front end around it.
#include <memory>

#include "app/Driver.h"
#include "engine/sdl/FrontEnd.h"

namespace app {

class AppHost final : public DriverHost {
public:
    AppHost(engine::World& world, engine::FrontEnd& front) : world_(world), front_(front) {}
    engine::World& world() override { return world_; }
    void frame() override { front_.runFrame(world_); }
    bool screenshot(const std::string& path, std::string& error) override;
    int fps() const override { return front_.fps(); }
    bool quitRequested() const override { return front_.quitRequested(); }

private:
    engine::World& world_;
    engine::FrontEnd& front_;
};

} // namespace app
