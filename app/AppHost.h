#pragma once
// The running app as the driver sees it: the world and the SDL front end around it.
#include <chrono>
#include <memory>

#include "app/Driver.h"
#include "app/FrameLog.h"
#include "engine/sdl/FrontEnd.h"

namespace app {

class AppHost final : public DriverHost {
public:
    AppHost(engine::World& world, engine::FrontEnd& front, FrameLog* frameLog = nullptr)
        : world_(world), front_(front), frameLog_(frameLog) {}
    engine::World& world() override { return world_; }
    // While a web request runs, frames keep to real time: the network answers in real seconds,
    // so the virtual clock must not race a script's waits past it.
    void frame() override;
    engine::Result<> screenshot(const std::string& path, engine::WriteMode mode) override;
    int fps() const override { return front_.fps(); }
    bool quitRequested() const override { return front_.quitRequested(); }
    bool realTime() const override { return !front_.virtualClock(); }

private:
    engine::World& world_;
    engine::FrontEnd& front_;
    FrameLog* frameLog_;
    std::chrono::steady_clock::time_point lastFrame_{};
};

} // namespace app
