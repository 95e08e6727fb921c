/*
 * Plays one clip at a time by keeping a pointer to it and the seconds since it began. Both play()
 * overloads choose a clip and hand it to start(), which poses the object at once; update() then
 * advances the clock and poses again until a non-looping clip has run out. An empty playing_ means
 * idle.
 */
#include "engine/tween/LegacyAnimation.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

static const Registration<LegacyAnimation> registration("LegacyAnimation", [](TypeBuilder<LegacyAnimation>& t) {
    t.field("clip", &LegacyAnimation::clip)
        .field("clips", &LegacyAnimation::clips)
        .field("playAutomatically", &LegacyAnimation::playAutomatically);
    t.op("Play", &LegacyAnimation::playDefault).op("PlayClip", &LegacyAnimation::playClip);
});

// Playing the clip that is already on restarts it, since the clock is reset without a check.
bool LegacyAnimation::start(const std::shared_ptr<AnimationClip>& c) {
    playing_ = c;
    seconds_ = 0;
    pose_.apply(playing_, object(), 0);
    return true;
}

bool LegacyAnimation::play() {
    if (!clip) return false;
    return start(clip.value);
}

bool LegacyAnimation::play(std::string_view name) {
    // The default clip is tried first, so it wins over an entry of the same name in clips. A name
    // that is not found leaves the current clip playing.
    if (clip && clip->name == name) return start(clip.value);
    for (const auto& c : clips)
        if (c && c->name == name) return start(c.value);
    Log::warning(concat("LegacyAnimation on ", object().path(), ": no clip \"", name, "\""));
    return false;
}

void LegacyAnimation::stop() { playing_.reset(); }

void LegacyAnimation::onEnable() {
    if (playAutomatically) play();
}

void LegacyAnimation::onDisable() { stop(); }

void LegacyAnimation::update() {
    if (!playing_) return;
    seconds_ += Time::deltaTime();
    const auto clip = playing_;  // the pose may be the last one: keep the clip while applying it
    pose_.apply(clip, object(), clip->clipTime(seconds_));
    // Tested after posing, so the frame that passes the end still applies the clip at its clipTime
    // before playing stops.
    if (!clip->loop && seconds_ >= clip->duration()) playing_.reset();
}

} // namespace engine
