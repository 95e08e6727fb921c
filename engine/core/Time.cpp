/*
 * Each read goes through state(), which gives the current world's TimeState, or a constant idle
 * one when no world exists; the setter then does nothing.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {
namespace {

const TimeState& state() {
    static const TimeState idle;
    return World::exists() ? World::current().time() : idle;
}

} // namespace

float Time::deltaTime() {
    const auto& s = state();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::smoothDeltaTime() { return state().smoothDeltaTime; }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
double Time::time() {
    const auto& s = state();
    return s.inFixedStep ? s.fixedTime : s.time;
}
double Time::unscaledTime() { return state().unscaledTime; }
float Time::timeScale() { return state().timeScale; }
// Scales below 0 are stored as 0. World::frame() works out deltaTime at its start, so a change
// made during a frame shows from the next one.
void Time::setTimeScale(float scale) {
    if (World::exists()) World::current().time().timeScale = scale < 0 ? 0 : scale;
}
std::uint64_t Time::frameCount() { return state().frameCount; }

} // namespace engine
