#pragma once
// Presses on colliders, in the input stage of every frame (a standard world system).
//
// What a screen point hits, front first:
//   1. BoxCollider2D on UI objects (their boxes are in screen pixels): the last in tree order
//      that holds the point, as the last drawn is on top;
//   2. through Camera::main(): the nearest along screenPointToRay of the BoxCollider boxes and
//      of the BoxCollider2D boxes of world objects (met in their object's plane), within the
//      camera's far plane, unless a UI graphic that takes pointer events covers the point
//      (uiObjectAt): a press on a button does not also reach the world behind it.
// Objects on the "Ignore Raycast" layer are passed through.
//
// A press calls onPointerDownCollider on the hit object's ColliderPointerHandler components;
// each later frame while held calls onPointerDragCollider on the same object, and the release
// calls onPointerUpCollider on it. A press and release in one frame give down, then up.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

class ColliderPointerEvents : public WorldSystem {
public:
    // Reads engine::Input.
    void input(World& world) override;

    // The same steps for a given screen point (the automation driver, tests).
    void pointerDown(World& world, Vec2 screenPoint);
    void pointerDrag(World& world);
    void pointerUp(World& world);

    // The object a press at this screen point would reach, or nullptr.
    static SceneObject* pick(const World& world, Vec2 screenPoint);
    // The object the current press went down on, while held.
    SceneObject* pressedObject() const { return pressed_.get(); }

private:
    ObjectRef pressed_;
};

} // namespace engine
