#pragma once
// The platform's full-screen movie player. MoviePlayer::play("AnimacaoABERTURA.mp4") shows the
// movie over everything, on black, scaled to fill the screen keeping its aspect ratio (the
// overflowing edges are cut), with its sound, no controls and no way to skip it. While it plays
// game time stands still (the time scale is held at 0 and given back at the end); the movie itself
// runs on the unscaled frame time, so on the virtual clock it lasts exactly its length.
//
// Input: taps during a movie must reach nothing. The UI event dispatcher (and anything else that
// reads the pointer) checks MoviePlayer::isPlaying() and ignores the pointer while it is true.
//
// A file that cannot be played is logged and the movie "ends" at once: game time keeps running and
// finished() is raised in the same frame's update stage (the next one when play() was called later).
// State belongs to the world: each world carries a MoviePlayerSystem, whose update stage drives it.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/media/VideoPlayback.h"

namespace engine {

class MoviePlayerSystem : public WorldSystem {
public:
    // False when the file cannot be played (the movie counts as ended at once). A movie already
    // playing is ended first, raising finished() for it.
    bool play(World& world, const std::string& path);
    bool isPlaying() const { return playing_; }
    Signal<>& finished() { return finished_; }
    const VideoPlayback& playback() const { return playback_; }

    void update(World& world) override;
    void endOfFrame(World& world) override;
    ~MoviePlayerSystem() override;

private:
    void holdTime(World& world);
    void end(World& world);

    VideoPlayback playback_;
    Signal<> finished_;
    bool playing_ = false;
    bool finishPending_ = false;
    float resumeScale_ = 1;
    std::uint64_t startFrame_ = 0;
};

class MoviePlayer {
public:
    // The draw order of the movie layer: above every canvas.
    static constexpr int kDrawOrder = 1000;

    // For the current world.
    static bool play(const std::string& path);
    static bool isPlaying();
    static Signal<>& finished();
    // The movie's frames (nullptr when none plays).
    static std::shared_ptr<const Texture> texture();

    // Where a movie of `movieSize` lands on a screen of `screenSize` when scaled to cover it,
    // keeping its aspect ratio and centred (the rectangle may reach past the screen's edges).
    static Rect fillRect(Vec2 movieSize, Vec2 screenSize);

private:
    static MoviePlayerSystem& system();
};

} // namespace engine
