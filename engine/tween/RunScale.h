#pragma once
// A selection mark: while running, the object's scale pulses `pulses` times between its resting
// scale and (1 + amount) times it, one tween each way, then stays grown, so a still screen rests;
// stopped, it eases back to rest. The resting scale is the one the object has when the pulse starts.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

class RunScale : public Component {
public:
    float amount = 0.12f;
    float seconds = 0.45f;  // each way
    int pulses = 2;         // grow-and-back pulses before the mark holds still, grown

    // The "RunScale" flag.
    void setRunning(bool running);
    bool running() const { return running_; }

    void onDisable() override;

private:
    void pulse(bool grow, int legsLeft);
    void stopTween();

    bool running_ = false;
    Vec3 rest_{1, 1, 1};
    TweenId tween_ = 0;
    std::uint64_t run_ = 0;  // callbacks of an earlier run find it changed and stop
};

} // namespace engine
