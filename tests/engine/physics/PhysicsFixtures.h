#pragma once
// Helpers for the physics and world-drawing tests.
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/view/Camera.h"
#include "engine/physics/TriggerHandler2D.h"

namespace physicstest {

// Writes "<label> enter|stay|exit <other object's name>" for each trigger report, and notes
// whether it came inside a fixed step.
class TriggerLog : public engine::Component, public engine::TriggerHandler2D {
public:
    TriggerLog() = default;
    TriggerLog(std::vector<std::string>* journal, std::string label, bool withStay = false)
        : journal_(journal), label_(std::move(label)), withStay_(withStay) {}
    void onTriggerEnter2D(engine::BoxCollider2D& other) override { note("enter", other); }
    void onTriggerStay2D(engine::BoxCollider2D& other) override {
        if (withStay_) note("stay", other);
    }
    void onTriggerExit2D(engine::BoxCollider2D& other) override { note("exit", other); }

    int outsideFixedSteps = 0;

private:
    void note(const char* what, engine::BoxCollider2D& other) {
        if (!engine::World::current().time().inFixedStep) ++outsideFixedSteps;
        if (journal_) journal_->push_back(label_ + " " + what + " " + other.object().name());
    }
    std::vector<std::string>* journal_ = nullptr;
    std::string label_;
    bool withStay_ = false;
};

// A UI object (screen pixels) of the given size, centred at `centre`.
inline engine::SceneObject& uiBox(engine::World& world, const std::string& name, engine::Vec2 centre,
                                  engine::Vec2 size, bool trigger = true) {
    auto& o = world.createObject(name);
    o.addRect().setSizeDelta(size);
    o.setPosition({centre.x, centre.y, 0});
    o.addComponent<engine::BoxCollider2D>().isTrigger = trigger;
    return o;
}

// Frames of 1/60 s until one with a fixed step has run; returns how many frames it took.
inline int runToNextFixedStep(engine::World& world) {
    const double before = world.time().fixedTime;
    int frames = 0;
    while (world.time().fixedTime == before && frames < 10) {
        world.frame(1.0 / 60);
        ++frames;
    }
    return frames;
}

// A main camera at `position` looking along +z, on a screen part given in pixels.
inline engine::Camera& mainCamera(engine::World& world, engine::Vec3 position, engine::Rect pixels) {
    auto& o = world.createObject("Main Camera");
    o.setTag(engine::Camera::MainCameraTag);
    o.setPosition(position);
    auto& camera = o.addComponent<engine::Camera>();
    camera.setPixelViewport(pixels);
    return camera;
}

// An orthographic main camera on an 800 × 600 screen that shows world x/y as pixels.
inline engine::Camera& pixelCamera(engine::World& world) {
    auto& camera = mainCamera(world, {400, 300, -10}, {0, 0, 800, 600});
    camera.orthographic = true;
    camera.orthographicSize = 300;
    return camera;
}

} // namespace physicstest
