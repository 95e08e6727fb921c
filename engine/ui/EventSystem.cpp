/*
 * Turns the single pointer into UI events, once per frame. process() reads the input, finds the
 * object under the pointer and takes a press through press(), dragStep() and release(), or through
 * cancelPress() when its end went unseen. These steps share one State: pressActive tells whether a
 * press is open, and the event data carries its target, drag object and click eligibility from
 * step to step. Objects remembered between frames are held as ObjectRef and looked up again before
 * use.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiQueries.h"
#include "engine/ui/UiSystem.h"

namespace engine {

static const Registration<EventSystem> registration("EventSystem", [](TypeBuilder<EventSystem>& t) {
    t.field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
});

namespace {

// Components speak to the current world, as everywhere in the engine.
UiSystem* currentUi() { return World::exists() ? World::current().system<UiSystem>() : nullptr; }

// A component is a handler simply by inheriting the interface H, which the cast finds at run time.
// Disabled components do not count, so an event bubbles past them to a parent.
template <typename H>
bool hasHandler(const SceneObject& o) {
    for (const auto& c : o.components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

// The first object from `from` up through its parents with an enabled handler of kind H.
template <typename H>
SceneObject* findHandler(SceneObject* from) {
    for (SceneObject* o = from; o; o = o->parent())
        if (hasHandler<H>(*o)) return o;
    return nullptr;
}

// Calls every enabled handler of kind H on the object, each guarded.
template <typename H, typename F>
void execute(SceneObject* o, const char* what, F&& call) {
    if (!o) return;
    const auto components = o->components();
    for (const auto& c : components) {
        // Tested as each component's turn comes, so one that an earlier handler switched off is
        // skipped.
        if (!c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(c.get())) World::guarded(*c, what, [&] { call(*h); });
    }
}

// Bubbling: the nearest object up the tree with an enabled handler takes the event and its parents
// do not see it. Returns that object, or null when there is none.
template <typename H, typename F>
SceneObject* executeHierarchy(SceneObject* from, const char* what, F&& call) {
    SceneObject* target = findHandler<H>(from);
    execute<H>(target, what, call);
    return target;
}

// Tests only that the selectable is enabled, not that it is interactable, so a locked one can
// still take the selection.
SceneObject* selectableAt(SceneObject* from) {
    for (SceneObject* o = from; o; o = o->parent())
        for (const Selectable* s : o->getComponents<Selectable>())
            if (s->isActiveAndEnabled()) return o;
    return nullptr;
}

} // namespace

EventSystem* EventSystem::current() {
    UiSystem* ui = currentUi();
    return ui ? ui->eventSystem(World::current()) : nullptr;
}

void EventSystem::onEnable() {
    if (UiSystem* ui = currentUi()) ui->eventSystemEnabled(*this);
}

void EventSystem::onDisable() {
    if (UiSystem* ui = currentUi()) ui->eventSystemDisabled(*this);
}

void EventSystem::setSelected(SceneObject* next) {
    auto& s = *state_;
    SceneObject* previous = s.selected.get();
    if (previous == next) return;
    // Stored before the events go out, so onDeselect already sees the new selection, and a handler
    // that selects the same object again returns at once instead of recursing.
    s.selected = ObjectRef(next);
    execute<DeselectHandler>(previous, "onDeselect", [](DeselectHandler& h) { h.onDeselect(); });
    execute<SelectHandler>(next, "onSelect", [](SelectHandler& h) { h.onSelect(); });
}

void EventSystem::process(World& world) {
    // Keeps this component alive to the end of the dispatch, even if a handler destroys it.
    auto keep = shared_from_this();
    auto& s = *state_;
    const std::uint64_t frame = world.time().frameCount;
    // A lastFrame of 0 means no dispatch has run yet. A jump, say from frame 10 to 14, means input
    // in between was not seen here.
    const bool missedFrames = s.lastFrame != 0 && frame != s.lastFrame + 1;
    s.lastFrame = frame;

    const Vec2 position = Input::pointerPosition();
    const bool pressed = Input::pointerPressedThisFrame();
    const bool released = Input::pointerReleasedThisFrame();
    const bool held = Input::pointerHeld();
    SceneObject* hit = uiObjectAt(world, position);
    s.data.position = position;
    s.data.objectUnderPointer = ObjectRef(hit);

    // A press from before a pause whose release went unseen ends without a click.
    if (s.pressActive) {
        // After a gap, a press lives on only if the pointer is plainly still held, with no press
        // or release this frame. Without a gap, it is stale when the pointer is up, or pressed
        // anew, and no release was reported; a reported release takes the normal path below.
        const bool stale = missedFrames ? (pressed || released || !held) : (!released && (!held || pressed));
        if (stale) cancelPress();
    }
    // Within one frame the order is: the old press's release, a new press, its release.
    if (s.pressActive && released) {
        // Delivers the movement of the release frame before the drag ends.
        dragStep();
        release(hit);
    }
    if (held || pressed) updateHover(hit);
    if (pressed) {
        press(hit);
        // Not held here means the press and its release fell within one frame, so a very quick tap
        // still clicks.
        if (held)
            dragStep();
        else
            release(hit);
    } else if (s.pressActive && held) {
        dragStep();
    }
    // With the pointer up nothing stays hovered; the exits come after this frame's pointer up and
    // click.
    if (!held) updateHover(nullptr);
}

void EventSystem::press(SceneObject* hit) {
    auto& s = *state_;
    auto& d = s.data;
    d.pressPosition = d.position;
    d.delta = {0, 0};
    d.dragging = false;
    d.eligibleForClick = true;
    d.useDragThreshold = true;
    d.rawPointerPress = ObjectRef(hit);
    s.pressActive = true;
    s.lastDragPosition = d.position;

    // Pressing where nothing is selectable passes null, which clears the selection.
    setSelected(selectableAt(hit));
    SceneObject* down = executeHierarchy<PointerDownHandler>(hit, "onPointerDown", [&](PointerDownHandler& h) { h.onPointerDown(d); });
    // Without a pointer down handler, the click handler's object counts as the pressed one, so
    // that release() can match it and click.
    if (!down) down = findHandler<PointerClickHandler>(hit);
    d.pointerPress = ObjectRef(down);
    // The drag object is chosen at the press by DragHandler alone; begin, drag and end events then
    // go straight to it, without bubbling.
    SceneObject* drag = findHandler<DragHandler>(hit);
    d.pointerDrag = ObjectRef(drag);
    execute<InitializePotentialDragHandler>(drag, "onInitializePotentialDrag",
                                            [&](InitializePotentialDragHandler& h) { h.onInitializePotentialDrag(d); });
}

void EventSystem::dragStep() {
    auto& s = *state_;
    auto& d = s.data;
    SceneObject* target = d.pointerDrag.get();
    if (!target) return;
    if (!d.dragging) {
        const Vec2 moved = d.position - d.pressPosition;
        const float threshold = static_cast<float>(std::max(0, pixelDragThreshold));
        // A handler may clear useDragThreshold, for instance in onInitializePotentialDrag, and
        // then any movement starts the drag. With a threshold of 10, a move of (6, 8) has length
        // 10 and does not start it, while (6, 9) does.
        const bool start = d.useDragThreshold ? glm::length(moved) > threshold : (moved.x != 0 || moved.y != 0);
        if (!start) return;
        d.dragging = true;
        d.delta = moved;
        execute<BeginDragHandler>(target, "onBeginDrag", [&](BeginDragHandler& h) { h.onBeginDrag(d); });
        // The drag belongs to another object than the pressed one: that one's tap is off.
        if (SceneObject* pressedObject = d.pointerPress.get(); pressedObject != d.pointerDrag.get()) {
            execute<PointerUpHandler>(pressedObject, "onPointerUp", [&](PointerUpHandler& h) { h.onPointerUp(d); });
            d.eligibleForClick = false;
            d.pointerPress.reset();
            d.rawPointerPress.reset();
        }
    }
    // A pointer at rest sends no onDrag. Moves within the threshold return earlier and leave
    // lastDragPosition at the press point, so the first onDrag covers the whole way: pressed at
    // (0, 0) and started at (0, 12), its delta is (0, 12).
    if (d.position == s.lastDragPosition) return;
    d.delta = d.position - s.lastDragPosition;
    s.lastDragPosition = d.position;
    // Read again rather than taken from target, since onBeginDrag gets the event data and may have
    // changed pointerDrag.
    execute<DragHandler>(d.pointerDrag.get(), "onDrag", [&](DragHandler& h) { h.onDrag(d); });
}

void EventSystem::release(SceneObject* hit) {
    auto& s = *state_;
    auto& d = s.data;
    SceneObject* pressedObject = d.pointerPress.get();
    execute<PointerUpHandler>(pressedObject, "onPointerUp", [&](PointerUpHandler& h) { h.onPointerUp(d); });
    SceneObject* clickTarget = findHandler<PointerClickHandler>(hit);
    // Press and release must resolve to the same object. A drag on the pressed object itself
    // leaves the click eligible, unless a handler clears eligibleForClick.
    if (pressedObject && pressedObject == clickTarget && d.eligibleForClick)
        execute<PointerClickHandler>(clickTarget, "onPointerClick", [&](PointerClickHandler& h) { h.onPointerClick(d); });
    if (d.dragging) {
        // The drop bubbles up from the object under the pointer and comes before the end of the
        // drag, while the drag's state is still in place.
        executeHierarchy<DropHandler>(hit, "onDrop", [&](DropHandler& h) { h.onDrop(d); });
        execute<EndDragHandler>(d.pointerDrag.get(), "onEndDrag", [&](EndDragHandler& h) { h.onEndDrag(d); });
    }
    clearPress();
}

void EventSystem::clearPress() {
    auto& s = *state_;
    auto& d = s.data;
    d.pointerPress.reset();
    d.rawPointerPress.reset();
    d.pointerDrag.reset();
    d.dragging = false;
    d.eligibleForClick = false;
    s.pressActive = false;
}

// Sends pointer up and end drag so handlers can leave their pressed and dragging states, but no
// click or drop.
void EventSystem::cancelPress() {
    auto& s = *state_;
    auto& d = s.data;
    execute<PointerUpHandler>(d.pointerPress.get(), "onPointerUp", [&](PointerUpHandler& h) { h.onPointerUp(d); });
    if (d.dragging)
        execute<EndDragHandler>(d.pointerDrag.get(), "onEndDrag", [&](EndDragHandler& h) { h.onEndDrag(d); });
    clearPress();
}

// Compares whole parent chains, so a panel stays hovered while the pointer moves between its
// children. The new chain is stored before any handler runs, and the exits and enters are worked
// out from the old copy.
void EventSystem::updateHover(SceneObject* hit) {
    auto& s = *state_;
    std::vector<SceneObject*> now;
    for (SceneObject* o = hit; o; o = o->parent()) now.push_back(o);
    const auto before = s.hovered;
    s.hovered.clear();
    for (SceneObject* o : now) s.hovered.push_back(ObjectRef(o));
    // Exits deepest first, then enters from the top down.
    for (const ObjectRef& r : before) {
        SceneObject* o = r.get();
        if (o && std::find(now.begin(), now.end(), o) == now.end())
            execute<PointerExitHandler>(o, "onPointerExit", [&](PointerExitHandler& h) { h.onPointerExit(s.data); });
    }
    for (auto it = now.rbegin(); it != now.rend(); ++it) {
        const bool wasIn = std::any_of(before.begin(), before.end(), [&](const ObjectRef& r) { return r.get() == *it; });
        if (!wasIn) execute<PointerEnterHandler>(*it, "onPointerEnter", [&](PointerEnterHandler& h) { h.onPointerEnter(s.data); });
    }
}

} // namespace engine
