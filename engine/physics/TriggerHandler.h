#pragma once
// Implemented by components that want to hear about their object's 3D trigger contacts
// (BoxCollider pairs, see Physics3D.h). Same rules as the 2D ones in Physics2D.h.
namespace engine {

class BoxCollider;

class TriggerHandler {
public:
    virtual ~TriggerHandler() = default;
    virtual void onTriggerEnter(BoxCollider& /*other*/) {}
    virtual void onTriggerStay(BoxCollider& /*other*/) {}
    virtual void onTriggerExit(BoxCollider& /*other*/) {}
};

} // namespace engine
