// The movie layer: black over the whole screen, the movie on it filling the screen.
#include <algorithm>

#include "engine/core/World.h"
#include "engine/media/FrameComposer.h"
#include "engine/media/MoviePlayer.h"

namespace engine {
namespace {

// Reads the player's state afresh each time it contributes, so the layer appears and vanishes with
// the movie and keeps nothing of its own.
class MovieScreen : public DrawContributor {
public:
    int drawOrder() const override { return MoviePlayer::kDrawOrder; }

    void contribute(World& world, DrawList& list, Vec2 screenSize) override {
        const auto* movies = world.system<MoviePlayerSystem>();
        if (!movies || !movies->isPlaying()) return;
        const Rect screen{0, 0, screenSize.x, screenSize.y};
        addRect(list, nullptr, screen, colors::black, screen);
        const VideoPlayback& playback = movies->playback();
        // The black goes in before this test, so the game stays covered while the movie has no
        // picture yet.
        if (!playback.texture()) return;
        const Rect movie = MoviePlayer::fillRect(
            {static_cast<float>(playback.width()), static_cast<float>(playback.height())}, screenSize);
        addRect(list, playback.texture(), movie, colors::white, screen);
    }

private:
    static void addRect(DrawList& list, std::shared_ptr<const Texture> texture, const Rect& r, Color color,
                        const Rect& clip) {
        const Vec2 corners[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
        list.addQuad(std::move(texture), corners, color, {0, 0}, {1, 1}, clip);
    }
};

const DrawContributorRegistration<MovieScreen> registration;

} // namespace

Rect MoviePlayer::fillRect(Vec2 movieSize, Vec2 screenSize) {
    // Written as a negated test so that a NaN side fails it too; the division below never sees a
    // zero.
    if (!(movieSize.x > 0 && movieSize.y > 0)) return {0, 0, screenSize.x, screenSize.y};
    // The larger ratio covers both sides: 1920x1080 on 1000x1000 takes 0.926 over 0.521, giving
    // about 1778x1000 at x = -389.
    const float scale = std::max(screenSize.x / movieSize.x, screenSize.y / movieSize.y);
    const float w = movieSize.x * scale;
    const float h = movieSize.y * scale;
    return {(screenSize.x - w) * 0.5f, (screenSize.y - h) * 0.5f, w, h};
}

} // namespace engine
