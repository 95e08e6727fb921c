#include "engine/media/VideoPlayback.h"

#include <cmath>

#include "engine/input/Input.h"

namespace engine {
namespace {

// Clock steps are float seconds summed up; a frame due "now" must not slip to the next step.
constexpr double kEpsilon = 1e-6;

} // namespace

bool VideoPlayback::open(const std::filesystem::path& file, std::shared_ptr<Texture> target, bool writeFrames) {
    close();
    // Frames past the screen are scaled down to it while they are decoded.
    const Vec2 screen = Input::screenSize();
    auto opened = VideoDecoder::open(file, VideoSound::deviceFormat(),
                                     FrameBound::screen(static_cast<int>(screen.x), static_cast<int>(screen.y)));
    if (!opened) return false;
    decoder_ = std::move(opened).value();
    writeFrames_ = writeFrames;
    length_ = decoder_->duration();
    sound_ = VideoSound(decoder_->audioBuffer(), decoder_->audioFormat(), file.filename().string());
    if (writeFrames_) {
        texture_ = target ? std::move(target) : Texture::fromImage(Image(), file.stem().string());
        Image& pixels = texture_->editPixels();
        // The texture shows black until the first frame is converted into it.
        if (pixels.width() != decoder_->width() || pixels.height() != decoder_->height())
            pixels = Image(decoder_->width(), decoder_->height(), Rgba8{0, 0, 0, 255});
        texture_->markDirty();
    } else {
        texture_.reset();
    }
    showDue();
    return true;
}

// texture_ is kept, so whoever shows it still has the last picture.
void VideoPlayback::close() {
    sound_ = VideoSound();
    decoder_.reset();
    time_ = 0;
    length_ = 0;
    frameTime_ = 0;
}

void VideoPlayback::showDue() {
    const std::optional<double> next = decoder_->peek();
    // Checked first so that the pixels are opened for editing, and the texture marked dirty, just
    // when a frame is due.
    if (!next || *next > time_ + kEpsilon) return;
    Image* into = writeFrames_ ? &texture_->editPixels() : nullptr;
    if (const std::optional<double> shown = decoder_->takeDue(time_ + kEpsilon, into)) {
        frameTime_ = *shown;
        if (writeFrames_) texture_->markDirty();
    }
}

VideoPlayback::Step VideoPlayback::advance(double seconds, bool loop) {
    if (!decoder_) return Step::Ended;
    time_ += std::max(seconds, 0.0);
    showDue();
    if (length_ <= 0 && decoder_->atEnd()) {
        // The header gave no length: the last frame lasts one frame period.
        const double period = decoder_->frameRate() > 0 ? 1.0 / decoder_->frameRate() : 0.04;
        // At 25 frames per second a last frame at 9.96 s gives a length of 10 s.
        length_ = frameTime_ + period;
    }
    if (length_ <= 0 || time_ + kEpsilon < length_) return Step::Running;
    if (!loop) {
        time_ = length_;
        sound_.stop();
        return Step::Ended;
    }
    // Read before rewind(), which stops the sound and so clears started().
    const bool sounding = sound_.started();
    const double over = std::fmod(time_, length_);
    rewind();
    time_ = over < kEpsilon ? 0.0 : over;
    showDue();
    if (sounding) sound_.playFrom(time_);
    return Step::Looped;
}

// Leaves the sound stopped; a caller that wants it back uses setSound(true), which starts it from
// the new time.
void VideoPlayback::rewind() {
    if (!decoder_) return;
    sound_.stop();
    time_ = 0;
    frameTime_ = 0;
    decoder_->rewind();
    showDue();
}

void VideoPlayback::setSound(bool on) {
    if (!on) {
        sound_.stop();
    } else if (!sound_.started() && decoder_) {
        sound_.playFrom(time_);
    }
}

} // namespace engine
