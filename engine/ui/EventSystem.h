#pragma once
// The UI event dispatcher, one per scene. Every frame, at the input stage (after the frame's input
// is settled, before the components' updates), the UI system hands the pointer to its world's
// event system (the most recently enabled one there that is still on), which hit-tests the UI
// front to back and delivers pointer events to the handler interfaces of PointerEvents.h:
//   press:    select, pointer down (bubbling), potential drag on the drag target
//   moving:   enter / exit as the object under the held pointer changes; once the pointer is more
//             than pixelDragThreshold from the press point: begin drag, then drag steps (a drag
//             taken by another object than the pressed one cancels the tap: pointer up, no click)
//   release:  pointer up, click if released on the pressed object, drop and end drag if dragging
// While its object is inactive or it is disabled, nothing reaches the UI; a press under way is
// kept, and if the pointer was released meanwhile it ends quietly (end drag, no click) when the
// dispatcher comes back.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Transient.h"

namespace engine {

class World;

class EventSystem : public Component {
public:
    int pixelDragThreshold = 10;

    // The current world's dispatcher, if any (see UiSystem::eventSystem).
    static EventSystem* current();

    // The pointer as the last dispatch saw it.
    const PointerEventData& pointer() const { return state_->data; }
    SceneObject* currentSelected() const { return state_->selected.get(); }
    void setSelected(SceneObject* object);

    // One frame's dispatch (the UI system calls it).
    void process(World& world);

    void onEnable() override;
    void onDisable() override;

private:
    void press(SceneObject* hit);
    void dragStep();
    void release(SceneObject* hit);
    void cancelPress();
    // Forgets the press, its drag and its click, once their events are sent.
    void clearPress();
    void updateHover(SceneObject* hit);

    struct State {
        PointerEventData data;
        bool pressActive = false;
        Vec2 lastDragPosition{0, 0};
        std::vector<ObjectRef> hovered;  // the object under the held pointer and its parents
        ObjectRef selected;
        std::uint64_t lastFrame = 0;
    };
    Transient<State> state_;
};

} // namespace engine
