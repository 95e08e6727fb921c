#pragma once
// A component's lifecycle: one state, and the one function that moves it. Only Lifecycle::apply
// calls awake, onEnable, start, onDisable and onDestroy (each through the world's error guard)
// and stops a component's timed sequences on the way; the world and scene objects decide when.
//
//   Asleep  -> Awake       awake
//   Awake   -> Enabled     onEnable
//   Enabled -> Awake       onDisable
//   any     -> Destroyed   onDisable if it was enabled, then onDestroy unless it was asleep
//
// Start runs once, the first update phase after the component is first enabled; the world keeps
// the queue of components waiting for it.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Component;
class SequenceScheduler;

enum class LifeStage : std::uint8_t {
    Asleep,     // awake has not run: its object has not been active in the tree yet
    Awake,      // awake ran; not enabled and active now
    Enabled,    // enabled on an object active in the tree: its callbacks run
    Destroyed,  // its destroy was carried out; it never moves again
};

struct LifeState {
    LifeStage stage = LifeStage::Asleep;
    bool started = false;         // start ran
    bool destroyPending = false;  // a destroy waits for the end of the frame
};

// Components enabled since the last update phase, waiting for their start.
using StartQueue = std::vector<std::weak_ptr<Component>>;

class Lifecycle {
public:
    enum class To {
        Awake,     // awake, if it has not run
        Enabled,   // awake first if needed, then onEnable (enabled and on an active object only)
        Disabled,  // onDisable; its sequences go on (the component alone was disabled)
        Inactive,  // onDisable, and its sequences stop (its object left the active tree)
        Started,   // start, once, if enabled
        Destroyed, // onDisable if enabled, onDestroy if awake had run; its sequences stop
    };

    Lifecycle(SequenceScheduler& sequences, StartQueue& starts) : sequences_(sequences), starts_(starts) {}

    void apply(Component& component, To target) const;

private:
    SequenceScheduler& sequences_;
    StartQueue& starts_;
};

} // namespace engine
