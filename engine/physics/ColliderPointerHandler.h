#pragma once
// Implemented by components that want presses on their object's collider (BoxCollider, or a
// BoxCollider2D). These come from ColliderPointerEvents, not from the UI event dispatcher, so
// they arrive even while the UI dispatcher is off. Only active, enabled components hear them.
namespace engine {

class ColliderPointerHandler {
public:
    virtual ~ColliderPointerHandler() = default;
    // The pointer went down over the collider this frame.
    virtual void onPointerDownCollider() {}
    // Each later frame while the pointer that went down over it stays down.
    virtual void onPointerDragCollider() {}
    // That pointer was lifted, wherever it is now.
    virtual void onPointerUpCollider() {}
};

} // namespace engine
