#pragma once
// The camera the app shows, for everyone who shows it: the live camera picture (CameraTexture)
// and the AR camera (ArCameraController) take their frames from here. The feed opens a camera
// once however many read it, turns to the camera choice's first camera when the choice changes
// (CameraChoice::set), and lets the camera go with its last reader. Main thread only.
//
// On a real clock (setRealClock) a camera is opened on a worker, so the frame that asks for it
// does not wait for a device or a movie's decoder: until it is open a reader sees opening(), and
// turns() moves on once more when the opening ends, open or not. On the virtual clock it is
// opened at once, so every run sees the same frames.
#include <cstdint>
#include <memory>

#include "engine/media/CameraSource.h"
#include "engine/platform/CameraDevices.h"

namespace engine {

class CameraFeed {
public:
    class Reader {
    public:
        ~Reader();
        Reader(const Reader&) = delete;
        Reader& operator=(const Reader&) = delete;

        // Follows a change of the camera choice, then puts the newest frame this reader has not
        // had into `into` (RGBA8, row 0 at the top) and gives true; false, `into` left alone, when
        // there is none. `now` is in seconds of the caller's clock; what `into` held may be kept.
        bool latest(double now, Image& into);
        // A camera is open (false: the choice has none, it could not be opened, or it is opening).
        bool opened() const;
        // A camera is being opened on a worker.
        bool opening() const;
        // The camera the feed shows, or the last one it tried.
        const CameraDevice& camera() const;
        // As CameraSource::live: a still picture gives one frame and then nothing.
        bool live() const;
        // Moves on each time the feed turns to another camera (or to none), so a reader notices.
        std::uint64_t turns() const;

    private:
        friend class CameraFeed;
        Reader() = default;
        std::uint64_t seen_ = 0;  // the feed's number of the last frame given here
    };

    // Joins the feed on `camera` (one of CameraDevices::available()); the feed turns to it unless
    // it shows it already.
    static std::unique_ptr<Reader> join(const CameraDevice& camera);
    // Joins the feed on the camera choice's first camera, or none.
    static std::unique_ptr<Reader> join();
    // Cameras opened since the run began.
    static std::uint64_t openings();
    // Turns since the run began, as a reader's turns() counts them, read without looking at an
    // opening under way: what a reader joining now starts from.
    static std::uint64_t turnsSoFar();
    // Cameras open on a worker and movies play decoded ahead (setMovieCamerasDecodeAhead) from
    // now on: the app on a real clock. Off by default.
    static void setRealClock(bool realClock);
};

} // namespace engine
