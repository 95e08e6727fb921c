#pragma once
// Implemented by components that want to hear about their object's 2D trigger contacts.
// Physics2D calls these in fixed steps, on components that are active and enabled, on the
// object that carries the collider. Override what you need.
namespace engine {

class BoxCollider2D;

class TriggerHandler2D {
public:
    virtual ~TriggerHandler2D() = default;
    virtual void onTriggerEnter2D(BoxCollider2D& /*other*/) {}
    // Every fixed step after the enter, while the two still overlap.
    virtual void onTriggerStay2D(BoxCollider2D& /*other*/) {}
    virtual void onTriggerExit2D(BoxCollider2D& /*other*/) {}
};

} // namespace engine
