/*
 * Turns queued input events into the state one frame sees. Pointer, touch, text and key calls on
 * InputFeed only append to a queue; beginFrame() clears what belonged to the last frame and
 * applies the queue in order, and the Input getters read the result. The mouse is handled as a
 * finger with its own id, so both share the same down, move and up path. Everything lives in one
 * static state without locking, so calls must stay on one thread.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <optional>

namespace engine {
namespace {

enum class EventKind { PointerDown, PointerMove, PointerUp, TouchDown, TouchMove, TouchUp, Text, Key };

struct QueuedEvent {
    EventKind kind;
    int id = 0;
    Vec2 position{0, 0};
    std::string text;
};

struct Finger {
    int id = 0;
    Vec2 position{0, 0};
    Vec2 previous{0, 0};  // where it was at the start of this frame
    bool began = false;
    bool ended = false;
};

struct InputState {
    std::vector<QueuedEvent> queue;
    bool blocked = false;
    Vec2 screen{0, 0};
    bool multiTouch = true;

    // The pointer: the mouse, or the finger that went down while nothing else was down.
    Vec2 pointer{0, 0};
    bool held = false;
    bool pressed = false;
    bool released = false;
    std::optional<int> pointerFinger;  // the finger id acting as the pointer (the mouse has its own id)

    // Fingers in the order they went down; the mouse is one of them while held.
    std::vector<Finger> fingers;
    // Fingers that went down while multi-touch was off: ignored until they lift.
    std::vector<int> ignored;

    std::string text;
    std::vector<std::string> keys;
};

InputState& state() {
    static InputState s;
    return s;
}

// Skips ended fingers, so an id that lifts and lands again within one frame gets a second entry.
// The pointer returned is valid only until the finger list changes.
Finger* findFinger(int id) {
    auto& f = state().fingers;
    auto it = std::find_if(f.begin(), f.end(), [&](const Finger& x) { return x.id == id && !x.ended; });
    return it == f.end() ? nullptr : &*it;
}

bool isIgnored(int id) {
    const auto& v = state().ignored;
    return std::find(v.begin(), v.end(), id) != v.end();
}

bool anyFingerDown() {
    const auto& f = state().fingers;
    return std::any_of(f.begin(), f.end(), [](const Finger& x) { return !x.ended; });
}

void fingerDown(int id, Vec2 p) {
    auto& s = state();
    // A repeated down for an id already held or ignored changes nothing.
    if (findFinger(id) || isIgnored(id)) return;
    if (!s.multiTouch && anyFingerDown()) {
        s.ignored.push_back(id);
        return;
    }
    s.fingers.push_back({id, p, p, true, false});
    // Goes by held, not by the finger list: if the pointer finger lifts while a second stays down,
    // the second does not take over, and the next finger to land becomes the pointer.
    if (!s.held) {
        s.held = true;
        s.pressed = true;
        s.pointer = p;
        s.pointerFinger = id;
    }
}

void fingerMove(int id, Vec2 p) {
    auto& s = state();
    if (Finger* f = findFinger(id)) f->position = p;
    // An empty pointerFinger equals no id, so only the finger acting as the pointer moves it.
    if (s.pointerFinger == id) s.pointer = p;
}

void fingerUp(int id, Vec2 p) {
    auto& s = state();
    if (isIgnored(id)) {
        std::erase(s.ignored, id);
        return;
    }
    Finger* f = findFinger(id);
    if (!f) return;
    f->position = p;
    // The entry stays until the next beginFrame(), so touch() can report the Ended phase this
    // frame.
    f->ended = true;
    if (s.pointerFinger == id) {
        s.pointer = p;
        s.held = false;
        s.released = true;
        s.pointerFinger.reset();
    }
}

void apply(const QueuedEvent& e) {
    auto& s = state();
    switch (e.kind) {
    case EventKind::PointerDown: fingerDown(Input::kMouseTouchId, e.position); break;
    case EventKind::PointerMove:
        // A mouse moving without a button still moves the pointer (hover).
        if (!s.held) s.pointer = e.position;
        // While a touch acts as the pointer, this leaves the pointer alone and moves at most the
        // mouse's own finger.
        fingerMove(Input::kMouseTouchId, e.position);
        break;
    case EventKind::PointerUp: fingerUp(Input::kMouseTouchId, e.position); break;
    case EventKind::TouchDown: fingerDown(e.id, e.position); break;
    case EventKind::TouchMove: fingerMove(e.id, e.position); break;
    case EventKind::TouchUp: fingerUp(e.id, e.position); break;
    case EventKind::Text: s.text += e.text; break;
    case EventKind::Key: s.keys.push_back(e.text); break;
    }
}

std::vector<const Finger*> visibleFingers() {
    std::vector<const Finger*> out;
    // With multi-touch off only the oldest entry shows, even if it ended this frame. The pointers
    // go into the live list, so use them before it changes.
    for (const auto& f : state().fingers) {
        out.push_back(&f);
        if (!state().multiTouch) break;
    }
    return out;
}

TouchPhase phaseOf(const Finger& f) {
    // Ended wins over Began, so a tap that lands and lifts within one frame reports only Ended.
    if (f.ended) return TouchPhase::Ended;
    if (f.began) return TouchPhase::Began;
    return f.position != f.previous ? TouchPhase::Moved : TouchPhase::Stationary;
}

} // namespace

// ---- Input ----

Vec2 Input::pointerPosition() { return state().pointer; }
bool Input::pointerHeld() { return state().held; }
bool Input::pointerPressedThisFrame() { return state().pressed; }
bool Input::pointerReleasedThisFrame() { return state().released; }

int Input::touchCount() { return static_cast<int>(visibleFingers().size()); }

Touch Input::touch(int index) {
    const auto fingers = visibleFingers();
    // A bad index gives a default Touch whose phase is Began, so go by touchCount() first.
    if (index < 0 || index >= static_cast<int>(fingers.size())) return {};
    const Finger& f = *fingers[static_cast<std::size_t>(index)];
    return {f.id, f.position, f.position - f.previous, phaseOf(f)};
}

bool Input::multiTouchEnabled() { return state().multiTouch; }
// Works at once: switching off hides all but the first finger, though those already down stay
// tracked.
void Input::setMultiTouchEnabled(bool enabled) { state().multiTouch = enabled; }
const std::string& Input::textTyped() { return state().text; }
bool Input::keyPressedThisFrame(const std::string& key) { return keyPressCount(key) > 0; }

int Input::keyPressCount(const std::string& key) {
    const auto& keys = state().keys;
    return static_cast<int>(std::count(keys.begin(), keys.end(), key));
}

Vec2 Input::screenSize() { return state().screen; }

// ---- InputFeed ----

void InputFeed::setScreenSize(Vec2 size) { state().screen = glm::max(size, Vec2(0)); }
// The 0 is only a filler: apply() uses kMouseTouchId for pointer events.
void InputFeed::pointerDown(Vec2 p) { state().queue.push_back({EventKind::PointerDown, 0, p, {}}); }
void InputFeed::pointerMove(Vec2 p) { state().queue.push_back({EventKind::PointerMove, 0, p, {}}); }
void InputFeed::pointerUp(Vec2 p) { state().queue.push_back({EventKind::PointerUp, 0, p, {}}); }
void InputFeed::touchDown(int id, Vec2 p) { state().queue.push_back({EventKind::TouchDown, id, p, {}}); }
void InputFeed::touchMove(int id, Vec2 p) { state().queue.push_back({EventKind::TouchMove, id, p, {}}); }
void InputFeed::touchUp(int id, Vec2 p) { state().queue.push_back({EventKind::TouchUp, id, p, {}}); }
void InputFeed::text(const std::string& utf8) { state().queue.push_back({EventKind::Text, 0, {}, utf8}); }
void InputFeed::key(const std::string& name) { state().queue.push_back({EventKind::Key, 0, {}, name}); }

void InputFeed::beginFrame() {
    auto& s = state();
    // Last frame's lifted fingers are gone; the others start the frame where they are.
    std::erase_if(s.fingers, [](const Finger& f) { return f.ended; });
    for (auto& f : s.fingers) {
        // Set before the events run, so delta covers the whole frame: from x = 10, moves to 12 and
        // then 15 give a delta of 5.
        f.previous = f.position;
        f.began = false;
    }
    // Cleared before the events run, so a press and release queued together leave both flags true
    // and held false.
    s.pressed = false;
    s.released = false;
    s.text.clear();
    s.keys.clear();
    const auto events = std::move(s.queue);
    s.queue.clear();
    // The block is checked here, not when events are queued, and what it stops is dropped, not
    // kept for later.
    for (const auto& e : events)
        if (!s.blocked || e.kind == EventKind::PointerUp || e.kind == EventKind::TouchUp) apply(e);
}

void InputFeed::setBlocked(bool blocked) { state().blocked = blocked; }
bool InputFeed::blocked() { return state().blocked; }

// This also lifts a block, since blocked starts out false.
void InputFeed::reset() { state() = InputState{}; }

} // namespace engine
