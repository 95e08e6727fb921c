/*
 * Turns the frame's pointer state into down, drag and up calls on the collider under the press.
 * Each frame input reads the pointer flags and runs the matching steps; only pointerDown picks an
 * object, and the later steps reuse the one it stored in pressed_. A press that hits nothing
 * therefore stays without effect until the next press, even if the pointer slides onto a collider.
 * Callers that drive the steps by hand need to keep the order down, drag, up.
 */
#include "engine/physics/ColliderPointerEvents.h"

#include <limits>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/view/Camera.h"
#include "engine/physics/ColliderPointerHandler.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/input/Input.h"
#include "engine/ui/UiQueries.h"

namespace engine {
namespace {

const WorldSystemRegistration<ColliderPointerEvents> registration;

enum class Call { Down, Drag, Up };

void notify(SceneObject& object, Call call) {
    const auto components = object.components();
    for (const auto& c : components) {
        // Tested right before each call, so a component switched off by an earlier handler in this
        // loop is skipped.
        if (!c->isActiveAndEnabled()) continue;
        // The handler interface is not a Component, so this casts sideways and gives null for
        // components that do not implement it.
        auto* handler = dynamic_cast<ColliderPointerHandler*>(c.get());
        if (!handler) continue;
        switch (call) {
        case Call::Down: World::guarded(*c, "onPointerDownCollider", [&] { handler->onPointerDownCollider(); }); break;
        case Call::Drag: World::guarded(*c, "onPointerDragCollider", [&] { handler->onPointerDragCollider(); }); break;
        case Call::Up: World::guarded(*c, "onPointerUpCollider", [&] { handler->onPointerUpCollider(); }); break;
        }
    }
}

bool pickable(const Component& c) {
    return c.isActiveAndEnabled() && LayerMask::contains(LayerMask::DefaultRaycastLayers, c.object().layer());
}

} // namespace

SceneObject* ColliderPointerEvents::pick(const World& world, Vec2 screenPoint) {
    const auto colliders2D = world.findObjectsOfType<BoxCollider2D>();
    // Walked backwards, because the last in tree order is drawn on top and must win.
    for (auto it = colliders2D.rbegin(); it != colliders2D.rend(); ++it) {
        BoxCollider2D* c = *it;
        if (c->object().rect() && pickable(*c) && c->overlapPoint(screenPoint)) return &c->object();
    }

    // A finger on a UI graphic that takes pointer events is on the UI, not on the world behind it.
    if (uiObjectAt(world, screenPoint)) return nullptr;
    const Camera* camera = Camera::mainIn(world);
    if (!camera) return nullptr;
    const CameraView view = camera->view();
    const Ray ray = view.screenPointToRay(screenPoint);
    // The same reach limits both kinds of collider: clip planes at 1 and 101 give 100.
    const float reach = view.farClip - view.nearClip;
    SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    if (auto hit = Physics::raycast(world, ray, reach)) {
        best = hit->object.get();
        bestDistance = hit->distance;
    }
    for (BoxCollider2D* c : colliders2D) {
        if (c->object().rect() || !pickable(*c)) continue;
        const auto distance = c->raycast(ray);
        // The strict comparison leaves a tie with the BoxCollider found above, or with the 2D box
        // met earlier in the list.
        if (distance && *distance <= reach && *distance < bestDistance) {
            best = &c->object();
            bestDistance = *distance;
        }
    }
    return best;
}

void ColliderPointerEvents::input(World& world) {
    const bool pressed = Input::pointerPressedThisFrame();
    const bool released = Input::pointerReleasedThisFrame();
    const bool held = Input::pointerHeld();
    // Both in one frame and still held: the earlier press ended, then a new one began.
    if (released && (!pressed || held)) pointerUp(world);
    if (pressed) pointerDown(world, Input::pointerPosition());
    if (pressed && released && !held) pointerUp(world);  // a tap within one frame
    // The frame of a press or release sends no drag.
    if (!pressed && !released && held) pointerDrag(world);
}

void ColliderPointerEvents::pointerDown(World& world, Vec2 screenPoint) {
    SceneObject* hit = pick(world, screenPoint);
    // Stored before the handlers run, so pressedObject() already names the object during the down
    // call; a miss clears what was there.
    pressed_ = hit;
    if (hit) notify(*hit, Call::Down);
}

void ColliderPointerEvents::pointerDrag(World&) {
    if (SceneObject* o = pressed_.get()) notify(*o, Call::Drag);
}

void ColliderPointerEvents::pointerUp(World&) {
    SceneObject* o = pressed_.get();
    // Cleared before the handlers run, so during the up call pressedObject() is already nullptr.
    pressed_.reset();
    if (o) notify(*o, Call::Up);
}

} // namespace engine
