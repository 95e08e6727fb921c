#pragma once
// Plays a movie file into a texture, on game time: frames advance with Time::deltaTime, so they
// stop while game time is paused (a full-screen movie) and are exact on the virtual clock. A raw
// image shows `targetTexture`; the texture is updated in place at each new frame.
//
// prepare() opens the file at once (a bad file is logged and the player stays unprepared);
// prepareCompleted is raised at the player's next update, so listeners added in the same frame
// hear it. play() prepares when needed. At the end loopPointReached is raised: once, leaving the
// player stopped on the last frame, or at each pass when looping.
// The sound plays while the player plays and game time runs (it starts where the picture is).
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/media/Texture.h"
#include "engine/media/VideoPlayback.h"

namespace engine {

enum class VideoRenderMode {
    RenderTexture = 0,  // frames are written into targetTexture
    APIOnly = 1,        // frames are decoded for the clock only; no texture is written
};

class VideoPlayer : public Component {
public:
    // Editor-set.
    std::string url;  // a file in the content folder's Movies ("AnimacaoABERTURA.mp4"), or an absolute path
    bool playOnAwake = false;
    bool isLooping = false;
    VideoRenderMode renderMode = VideoRenderMode::RenderTexture;
    bool audioOutput = true;
    Event onPrepareCompleted;
    Event onLoopPointReached;

    // Run-time. Made by prepare() at the movie's size unless set beforehand (then resized).
    std::shared_ptr<Texture> targetTexture;
    Signal<> prepareCompleted;
    Signal<> loopPointReached;

    VideoPlayer() = default;
    // A copy takes the editor-set fields only: no listeners, no playback, its own texture.
    VideoPlayer(const VideoPlayer& other);

    void prepare();
    void play();
    void pause();
    // Back to the start, not playing (still prepared).
    void stop();

    bool isPrepared() const { return playback_.isOpen(); }
    bool isPlaying() const { return playing_; }
    // Stopped by pause() (or by deactivation) partway; play() goes on from there.
    bool isPaused() const { return paused_; }
    // Seconds into the movie, and its length (0 while unprepared).
    double time() const { return playback_.time(); }
    double length() const { return playback_.length(); }
    int width() const { return playback_.width(); }
    int height() const { return playback_.height(); }
    const VideoPlayback& playback() const { return playback_; }

    void awake() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void followSound();

    VideoPlayback playback_;
    std::string preparedUrl_;
    bool playing_ = false;
    bool ended_ = false;
    bool paused_ = false;
    bool announcePrepared_ = false;
    std::uint64_t playFrame_ = 0;  // the frame play() was called in: the clock moves from the next
};

} // namespace engine
