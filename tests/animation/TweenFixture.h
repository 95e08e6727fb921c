#pragma once
// A world on the virtual clock for the tween components' tests.
#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace animtest {

struct TweenWorld : ::testing::Test {
    engine::World world;

    TweenWorld() {
        engine::Log::setSink(nullptr);
        engine::Log::clear();
    }
    ~TweenWorld() override { engine::Log::restoreDefaultSink(); }

    // Runs 60 fps frames until game time reaches t.
    void ate(double t) {
        while (world.time().time < t - 1e-9) world.frame(1.0 / 60);
    }
    // A UI object, inactive so its components can be set before they wake.
    engine::SceneObject& ui(const char* name, engine::Vec2 anchored = {0, 0}) {
        auto& o = world.createObject(name);
        o.setActive(false);
        o.addRect().setAnchoredPosition(anchored);
        return o;
    }
};

} // namespace animtest
