/*
 * Drives a VideoPlayback from component callbacks and reports its progress through signals and
 * events. prepare() opens the file, play() and pause() switch the playing_ flag, and update()
 * moves the clock while that flag is set. ended_ and paused_ tell a finished player from an
 * interrupted one, which decides whether play() starts over or goes on. Sound is never switched
 * directly: followSound() works out from the current state whether it should be heard.
 */
#include "engine/media/VideoPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/media/VideoFiles.h"

namespace engine {

static const Registration<VideoPlayer> registration("VideoPlayer", [](TypeBuilder<VideoPlayer>& t) {
    t.field("url", &VideoPlayer::url)
        .field("playOnAwake", &VideoPlayer::playOnAwake)
        .field("isLooping", &VideoPlayer::isLooping)
        .field("renderMode", &VideoPlayer::renderMode)
        .field("audioOutput", &VideoPlayer::audioOutput)
        .field("onPrepareCompleted", &VideoPlayer::onPrepareCompleted)
        .field("onLoopPointReached", &VideoPlayer::onLoopPointReached);
    t.op("Prepare", &VideoPlayer::prepare)
        .op("Play", &VideoPlayer::play)
        .op("Pause", &VideoPlayer::pause)
        .op("Stop", &VideoPlayer::stop);
});

VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : Component(other),
      url(other.url),
      playOnAwake(other.playOnAwake),
      isLooping(other.isLooping),
      renderMode(other.renderMode),
      audioOutput(other.audioOutput),
      onPrepareCompleted(other.onPrepareCompleted),
      onLoopPointReached(other.onLoopPointReached) {}

void VideoPlayer::prepare() {
    const bool writeFrames = renderMode == VideoRenderMode::RenderTexture;
    // A new url or a switch of renderMode opens the file again; a new targetTexture alone does
    // not.
    if (isPrepared() && preparedUrl_ == url && (playback_.texture() != nullptr) == writeFrames) return;
    playing_ = false;
    ended_ = false;
    paused_ = false;
    preparedUrl_.clear();
    const std::optional<std::filesystem::path> file = resolveMoviePath(url);
    // A texture from an earlier prepare() goes back in as the target, so images that already show
    // it get the new movie.
    if (!file || !playback_.open(*file, writeFrames ? targetTexture : nullptr, writeFrames)) {
        playback_.close();
        Log::warning(concat("video player on \"", hasObject() ? object().path() : std::string("?"),
                            "\" is not prepared: cannot play '", url, "'"));
        return;
    }
    preparedUrl_ = url;
    if (writeFrames) targetTexture = playback_.texture();
    announcePrepared_ = true;
}

void VideoPlayer::play() {
    prepare();
    if (!isPrepared()) return;
    if (ended_) {
        playback_.rewind();
        ended_ = false;
    }
    playing_ = true;
    paused_ = false;
    playFrame_ = Time::frameCount();
    followSound();
}

void VideoPlayer::pause() {
    // A player that was not playing is not marked paused, so disabling a finished or never started
    // one leaves isPaused() false.
    if (playing_) paused_ = true;
    playing_ = false;
    followSound();
}

void VideoPlayer::stop() {
    playing_ = false;
    ended_ = false;
    paused_ = false;
    // This also stops the sound, so followSound() is not needed here.
    playback_.rewind();
}

// Called from update() as well, because the time scale and audioOutput can change without any call
// to this player. When the sound is wanted again it starts at the clock's time, which keeps it
// with the picture.
void VideoPlayer::followSound() {
    // The picture runs on game time; the sound cannot be slowed, so it rests while time stands.
    const bool wanted = playing_ && audioOutput && Time::timeScale() > 0 && isActiveAndEnabled();
    playback_.setSound(wanted);
}

void VideoPlayer::awake() {
    if (playOnAwake) play();
}

void VideoPlayer::update() {
    if (announcePrepared_) {
        // Cleared before the listeners run, so one that prepares another movie can set it again
        // for the next update. A listener that calls play() is seen by the playing_ test below.
        announcePrepared_ = false;
        prepareCompleted();
        onPrepareCompleted.raise();
    }
    if (!playing_) return;
    // play() showed the first frame; the clock starts moving in the frame after.
    if (Time::frameCount() != playFrame_) {
        const VideoPlayback::Step step = playback_.advance(Time::deltaTime(), isLooping);
        // The flags are settled before the listeners are told, so one that calls play() at the end
        // finds ended_ set and starts the movie over.
        if (step == VideoPlayback::Step::Ended) {
            playing_ = false;
            ended_ = true;
        }
        if (step != VideoPlayback::Step::Running) {
            followSound();
            loopPointReached();
            onLoopPointReached.raise();
            return;
        }
    }
    followSound();
}

// Enabling the component again does not resume the movie; that takes a play().
void VideoPlayer::onDisable() { pause(); }

void VideoPlayer::onDestroy() {
    playing_ = false;
    playback_.close();
}

} // namespace engine
