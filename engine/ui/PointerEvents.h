#pragma once
// Pointer events of the UI dispatcher and the handler interfaces a component may implement.
// An event goes to the first object, from the one under the pointer up through its parents, that
// has an active and enabled component implementing the handler; every such component on that
// object receives it.
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace engine {

struct PointerEventData {
    Vec2 position{0, 0};       // screen pixels, origin bottom-left
    // Movement since the previous step. For drag steps it is measured from the previous drag step,
    // the first one from the press position, so the steps of a drag add up to its whole movement.
    Vec2 delta{0, 0};
    Vec2 pressPosition{0, 0};
    ObjectRef pointerPress;        // the object that took the press (down or click handler)
    ObjectRef rawPointerPress;     // the UI object hit by the press
    ObjectRef pointerDrag;         // the object that receives the drag
    ObjectRef objectUnderPointer;  // the UI object hit now
    bool dragging = false;
    bool eligibleForClick = false;
    // A handler of initializePotentialDrag may clear this so dragging starts with the first movement.
    bool useDragThreshold = true;
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void onPointerEnter(PointerEventData& event) = 0;
};

class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void onPointerExit(PointerEventData& event) = 0;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(PointerEventData& event) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(PointerEventData& event) = 0;
};

// A tap: press and release on the same object, with no drag in between taken by another object.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(PointerEventData& event) = 0;
};

class InitializePotentialDragHandler {
public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void onInitializePotentialDrag(PointerEventData& event) = 0;
};

class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(PointerEventData& event) = 0;
};

// Implementing this makes an object a drag target: the first one up from the pressed object
// receives begin, steps and end of the drag.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onDrag(PointerEventData& event) = 0;
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(PointerEventData& event) = 0;
};

// A drag released over this object.
class DropHandler {
public:
    virtual ~DropHandler() = default;
    virtual void onDrop(PointerEventData& event) = 0;
};

// Selection: a press selects the first selectable up from the pressed object.
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void onSelect() = 0;
};

class DeselectHandler {
public:
    virtual ~DeselectHandler() = default;
    virtual void onDeselect() = 0;
};

} // namespace engine
