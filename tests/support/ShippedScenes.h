#pragma once
// A test world on the scene files as they ship: a fresh store and data folder, the dummy audio
// device, a quiet log (its lines still kept for checks) and frame helpers on the virtual clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/AudioDevice.h"
#include "engine/scene/SceneFileSource.h"
#include "tests/support/CoreFixtures.h"
#include "tests/support/StoreFixture.h"

namespace testsupport {

class ShippedScenes : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::AudioDevice::init();
    }
    ShippedScenes() {
        engine::Log::setSink(nullptr);
        engine::Log::clear();
        world.setSceneSource(scenes);
    }
    ~ShippedScenes() override { engine::Log::restoreDefaultSink(); }

    void frames(int n) { runFrames(world, n); }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    FreshStore fresh;
    std::shared_ptr<engine::SceneFileSource> scenes = std::make_shared<engine::SceneFileSource>();
    engine::World world;
};

} // namespace testsupport
