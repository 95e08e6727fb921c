#include "engine/media/MoviePlayer.h"

#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/media/VideoFiles.h"

namespace engine {

static WorldSystemRegistration<MoviePlayerSystem> registration;

MoviePlayerSystem::~MoviePlayerSystem() {
    if (playing_) InputFeed::setBlocked(false);
}

bool MoviePlayerSystem::play(World& world, const std::string& path) {
    if (playing_) end(world);
    const std::optional<std::filesystem::path> file = resolveMoviePath(path);
    if (!file || !playback_.open(*file)) {
        playback_.close();
        Log::warning(concat("movie: full-screen movie '", path, "' cannot play; it ends at once"));
        finishPending_ = true;
        return false;
    }
    Log::info(concat("movie: playing '", path, "' full screen (", playback_.width(), "x", playback_.height(), ", ",
                     playback_.length(), " s)"));
    resumeScale_ = world.time().timeScale;
    playing_ = true;
    InputFeed::setBlocked(true);  // not skippable by touch
    startFrame_ = world.time().frameCount;
    holdTime(world);
    playback_.setSound(true);
    return true;
}

void MoviePlayerSystem::holdTime(World& world) {
    // Someone set a time scale during the movie: that is the one to give back at the end.
    float& scale = world.time().timeScale;
    if (scale != 0) resumeScale_ = scale;
    scale = 0;
}

void MoviePlayerSystem::end(World& world) {
    playing_ = false;
    InputFeed::setBlocked(false);
    playback_.close();
    world.time().timeScale = resumeScale_;
    finished_();
}

void MoviePlayerSystem::update(World& world) {
    if (finishPending_) {
        finishPending_ = false;
        finished_();
    }
    if (!playing_) return;
    holdTime(world);
    // The frame play() was called in shows the first picture; the clock moves from the next.
    if (world.time().frameCount == startFrame_) return;
    if (playback_.advance(world.time().unscaledDeltaTime, false) == VideoPlayback::Step::Ended) end(world);
}

void MoviePlayerSystem::endOfFrame(World& world) {
    // Sequences and render steps ran after update; none of their time-scale changes may leak into
    // the next frame while the movie plays.
    if (playing_) holdTime(world);
}

namespace {

// A world made without the standard systems still gets its movie player.
MoviePlayerSystem& movieSystemOf(World& world) {
    if (auto* s = world.system<MoviePlayerSystem>()) return *s;
    auto made = std::make_shared<MoviePlayerSystem>();
    world.addSystem(made);
    return *made;
}

} // namespace

// The full-screen movie is the app's, not an object's: these speak to the current world.
MoviePlayerSystem& MoviePlayer::system() { return movieSystemOf(World::current()); }

bool MoviePlayer::play(const std::string& path) {
    World& world = World::current();
    return movieSystemOf(world).play(world, path);
}

bool MoviePlayer::isPlaying() {
    if (!World::exists()) return false;
    const auto* s = World::current().system<MoviePlayerSystem>();
    return s && s->isPlaying();
}

Signal<>& MoviePlayer::finished() { return system().finished(); }

std::shared_ptr<const Texture> MoviePlayer::texture() {
    if (!World::exists()) return nullptr;
    const auto* s = World::current().system<MoviePlayerSystem>();
    return s && s->isPlaying() ? s->playback().texture() : nullptr;
}

} // namespace engine
