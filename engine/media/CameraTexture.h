#pragma once
// A live camera picture: a texture that shows the newest frame of a camera at the camera's own
// size and rate. Whoever shows it calls update() once a frame; the frame goes into the texture's
// pixels, and the renderer uploads it. Before the first frame the texture is empty (nothing to
// draw), so an element keeps what it showed until the camera really gives a picture.
//
// Its frames come from the camera feed (CameraFeed.h), which follows a change of the camera choice
// while it plays: the first camera of the new choice, or none (the last frame stays). A camera
// that fails, or gives no frame for kStallSeconds, is told once in the log and leaves the picture
// as it was.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/media/CameraFeed.h"
#include "engine/media/CameraSource.h"
#include "engine/media/Texture.h"

namespace engine {

class CameraTexture {
public:
    static constexpr double kStallSeconds = 2.0;

    // How the picture shows the camera: as it is, or as a mirror (what a camera facing its user
    // shows). The frame is mirrored as it is copied into the texture, which keeps it in the
    // renderer's own pixel order (Texture::PixelOrder::Argb8888): drawing it is a plain copy.
    enum class View { AsItIs, Mirrored };

    explicit CameraTexture(CameraDevice camera, View view = View::AsItIs);
    // For tests and special sources: frames from `source`, which the texture owns (not the feed,
    // so it does not follow the camera choice).
    CameraTexture(CameraDevice camera, std::unique_ptr<CameraSource> source, View view = View::AsItIs);

    void play();
    void stop();
    bool isPlaying() const { return playing_; }

    // The size of the last frame; 0 before the first.
    int width() const { return frames_ > 0 ? texture_->width() : 0; }
    int height() const { return frames_ > 0 ? texture_->height() : 0; }
    std::uint64_t frameCount() const { return frames_; }
    // The camera shown (the feed's, once it turned to another).
    const CameraDevice& camera() const { return camera_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    // Takes the newest frame into the texture; true when there was one. `now` is the caller's
    // clock in seconds (the world's unscaled time by default).
    bool update();
    bool update(double now);

private:
    bool take(double now);
    bool live() const;

    CameraDevice camera_;
    View view_;
    std::unique_ptr<CameraSource> source_;  // given, instead of the feed
    std::unique_ptr<CameraFeed::Reader> feed_;
    std::uint64_t turns_ = 0;                // the feed's turns last seen
    std::shared_ptr<Texture> texture_;
    Image spare_;             // the frame as the source gave it (its buffer for the next one)
    bool playing_ = false;
    std::uint64_t frames_ = 0;
    double lastFrameAt_ = 0;
    bool waitingTold_ = false;
};

} // namespace engine
