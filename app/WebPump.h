#pragma once
// Drives the web client once a frame, at the input stage, so requests finish without blocking.
#include "engine/core/World.h"
#include "engine/platform/WebClient.h"

namespace app {

class WebPump final : public engine::WorldSystem {
public:
    void input(engine::World&) override { engine::WebClient::current().pump(); }
};

} // namespace app
