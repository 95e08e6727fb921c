#pragma once
// Game time. Components read it through the Time facade, which speaks for the current world.
#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0;           // game time, scaled
    double unscaledTime = 0;
    double fixedTime = 0;
    float deltaTime = 0;       // scaled, clamped to maximumDeltaTime
    float unscaledDeltaTime = 0;
    float smoothDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    // Inside fixedUpdate this is the fixed step, as physics code expects.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float smoothDeltaTime();
    static float fixedDeltaTime();
    static double time();
    static double unscaledTime();
    static float timeScale();
    static void setTimeScale(float scale);
    static std::uint64_t frameCount();
};

// A clock for headless runs: every frame lasts exactly 1/fps seconds.
class VirtualClock {
public:
    explicit VirtualClock(int fps = 60) : fps_(fps > 0 ? fps : 60) {}
    double frameSeconds() const { return 1.0 / fps_; }
    int fps() const { return fps_; }

private:
    int fps_;
};

} // namespace engine
