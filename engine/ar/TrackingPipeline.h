#pragma once
// The page tracker behind a door: the main thread hands in camera frames and takes back results,
// each carrying the very frame its poses belong to, so the picture drawn and the content posed
// on it never disagree.
//
// With a worker (the app on a real clock) a thread of its own owns the tracker (FrameTracker): it
// trains the pages first, then works on the newest frame handed in; a frame that arrives while
// it is busy replaces the one waiting, so it never falls behind. In step (headless runs and
// tests) the same work happens inside submit(), so every run sees the same results on the same
// frames.
//
// A result's picture comes turned into the renderer's own pixel order (Texture::PixelOrder::
// Argb8888, done beside the tracking), so showing it converts nothing. Camera pictures are large
// (3.7 MB at 1280x720): their buffers go round, from frameBuffer() through submit() and back
// through recycle(), and a frame replaced before the tracker took it goes back too, so a frame
// allocates nothing.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/ar/FrameTracker.h"

namespace engine {

struct TrackingResult {
    std::uint64_t frame = 0;  // counts the frames handed in, from 1
    std::shared_ptr<Image> picture;  // in ARGB8888 words
    CameraIntrinsics intrinsics;
    std::vector<PageReport> pages;
};

class TrackingPipeline {
public:
    enum class Mode { InStep, Worker };

    // Pages whose picture cannot be trained are left out, with a log line. Without a tracker
    // (FrameTracker::available()) results come with no pages.
    TrackingPipeline(std::vector<PageSource> pages, Mode mode);
    ~TrackingPipeline();
    TrackingPipeline(const TrackingPipeline&) = delete;
    TrackingPipeline& operator=(const TrackingPipeline&) = delete;

    Mode mode() const { return mode_; }
    // A picture to fill with the next frame: one given back, or a new empty one.
    std::shared_ptr<Image> frameBuffer();
    void submit(std::shared_ptr<Image> frame);
    // A picture done with (a result's, once shown) for a later frameBuffer().
    void recycle(std::shared_ptr<Image> picture);
    // The newest result not taken yet.
    std::optional<TrackingResult> take();
    // Milliseconds the last frame took on the tracker (for the log and the benchmark).
    double lastFrameMilliseconds() const;

    // How the app runs pipelines: in step (the default: headless runs and tests), or with a
    // worker, which the app sets when it runs on a real clock.
    static Mode defaultMode();
    static void setDefaultMode(Mode mode);

private:
    struct Shared;
    Mode mode_;
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

} // namespace engine
