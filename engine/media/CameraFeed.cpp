/*
 * Keeps a single camera source and shares its frames among a counted set of readers. join() turns
 * the feed to a camera where needed and counts the reader in; latest() first follows the camera
 * choice and then takes a frame; the last reader to leave closes the source. When cameras open on
 * a worker, turnTo() leaves a future behind, which poll() collects without blocking and settle()
 * waits for. The feed's state has no lock: the worker touches only its promise and its own copy of
 * the device.
 */
#include "engine/media/CameraFeed.h"

#include <exception>
#include <future>
#include <limits>

#include "engine/core/BackgroundWork.h"
#include "engine/core/Log.h"
#include "engine/platform/CameraChoice.h"

namespace engine {
namespace {

bool opensOnWorker = false;

struct Feed {
    CameraDevice camera;
    std::unique_ptr<CameraSource> source;
    std::future<std::unique_ptr<CameraSource>> opening;  // valid while a worker opens `camera`
    std::uint64_t choice = 0;  // the CameraChoice::version() followed
    std::uint64_t turns = 0;
    std::uint64_t openings = 0;
    int readers = 0;
    // With more than one reader a frame is taken once and copied to each.
    Image frame;
    bool frameHeld = false;  // `frame` holds frame number `frames`
    std::uint64_t frames = 0;
    double pulledAt = -std::numeric_limits<double>::infinity();

    // Settling comes first because an earlier opening may still hold a device; its result is
    // dropped before the next one is opened.
    void turnTo(const CameraDevice& to) {
        settle();
        camera = to;
        source.reset();  // a device is let go before it is opened again
        Log::info(concat("camera: opening ", camera.name, " (", camera.path, ")"));
        if (opensOnWorker) {
            auto promise = std::make_shared<std::promise<std::unique_ptr<CameraSource>>>();
            opening = promise->get_future();
            BackgroundWork::run([promise, to] {
                std::unique_ptr<CameraSource> opened;
                try {
                    opened = openCameraSource(to);
                } catch (const std::exception& e) {
                    Log::warning(concat("camera: ", to.name, " could not be opened: ", e.what()));
                }
                // A failed opening sends nullptr, so the future still becomes ready and settle()
                // does not wait for ever.
                promise->set_value(std::move(opened));
            });
        } else {
            source = openCameraSource(camera);
            if (source) ++openings;
        }
        ++turns;
        frameHeld = false;
        // No caller's time equals minus infinity, so the next shared read asks the new source even
        // at a `now` already used for the old one.
        pulledAt = -std::numeric_limits<double>::infinity();
    }

    // An opening that has ended gives its camera (to the readers, if any are left).
    void poll() {
        // A wait of zero seconds only looks. The get() below leaves the future invalid, so one
        // opening is collected once.
        if (!opening.valid() || opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        source = opening.get();
        if (readers == 0) {
            source.reset();
            return;
        }
        if (source) ++openings;
        ++turns;
        pulledAt = -std::numeric_limits<double>::infinity();
    }

    // Waits for an opening under way and lets its camera go.
    void settle() {
        if (opening.valid()) opening.get().reset();
    }

    void turnToNone() {
        settle();
        if (source)
            Log::info(concat("camera: the camera choice has no camera now; ", camera.name, " stops, the picture stays"));
        source.reset();
        ++turns;
        frameHeld = false;
    }

    void follow() {
        // An opening that has just ended is collected even when the choice is unchanged, so its
        // first frame can be given in this same call.
        poll();
        const std::uint64_t now = CameraChoice::version();
        if (now == choice) return;
        // Noted before the cameras are listed, so one change is acted on once, even when it leaves
        // no camera.
        choice = now;
        const auto cameras = CameraDevices::available();
        if (cameras.empty()) {
            turnToNone();
            return;
        }
        Log::info("camera: the camera choice changed");
        turnTo(cameras.front());
    }

    void leave() {
        if (--readers > 0) return;
        settle();  // a camera opening for nobody is not left open
        source.reset();
        frame = Image();
        frameHeld = false;
    }
};

// Never destroyed: a reader in a static of its own may still leave it at exit. With no reader
// left it holds no camera.
Feed& feed() {
    static Feed* f = new Feed();
    return *f;
}

} // namespace

CameraFeed::Reader::~Reader() { feed().leave(); }

bool CameraFeed::Reader::latest(double now, Image& into) {
    Feed& f = feed();
    f.follow();
    if (!f.source) return false;
    // A lone reader gets the frame straight into its own image, with no copy kept. The feed's
    // `frame` is then out of date, so frameHeld is cleared and a reader joining later waits for a
    // new one.
    if (f.readers == 1) {
        if (!f.source->latest(now, into)) return false;
        f.frameHeld = false;
        seen_ = ++f.frames;
        return true;
    }
    // The caller's time tells one round of reads from the next, so readers must share a clock.
    // With two readers at 5.0, the first pulls and `frames` goes from 7 to 8; the second finds 5.0
    // already pulled and copies frame 8, since its seen_ is still 7.
    if (now != f.pulledAt) {
        f.pulledAt = now;
        if (f.source->latest(now, f.frame)) {
            f.frameHeld = true;
            ++f.frames;
        }
    }
    if (!f.frameHeld || seen_ == f.frames) return false;
    into = f.frame;
    seen_ = f.frames;
    return true;
}

bool CameraFeed::Reader::opened() const {
    feed().poll();
    return feed().source != nullptr;
}
bool CameraFeed::Reader::opening() const {
    feed().poll();
    return feed().opening.valid();
}
const CameraDevice& CameraFeed::Reader::camera() const { return feed().camera; }
bool CameraFeed::Reader::live() const { return feed().source && feed().source->live(); }
std::uint64_t CameraFeed::Reader::turns() const {
    feed().poll();
    return feed().turns;
}

std::unique_ptr<CameraFeed::Reader> CameraFeed::join(const CameraDevice& camera) {
    Feed& f = feed();
    // The first reader starts from the current version; otherwise follow() would take an old
    // change for a new one and turn again.
    if (f.readers == 0) f.choice = CameraChoice::version();
    if (f.readers == 0 || !f.source || f.camera.path != camera.path || f.camera.kind != camera.kind) f.turnTo(camera);
    ++f.readers;
    std::unique_ptr<Reader> reader(new Reader());
    // Frames numbered before the join count as seen, so a picture already held is not given to the
    // newcomer.
    reader->seen_ = f.frames;
    return reader;
}

std::unique_ptr<CameraFeed::Reader> CameraFeed::join() {
    Feed& f = feed();
    const auto cameras = CameraDevices::available();
    if (!cameras.empty()) return join(cameras.front());
    if (f.readers == 0) {
        f.choice = CameraChoice::version();
        // With no camera and nobody reading, nothing of an earlier camera is kept, neither its
        // name nor an opening under way.
        f.settle();
        f.camera = {};
        f.source.reset();
    }
    ++f.readers;
    std::unique_ptr<Reader> reader(new Reader());
    reader->seen_ = f.frames;
    return reader;
}

std::uint64_t CameraFeed::openings() { return feed().openings; }
std::uint64_t CameraFeed::turnsSoFar() { return feed().turns; }

void CameraFeed::setRealClock(bool realClock) {
    opensOnWorker = realClock;
    setMovieCamerasDecodeAhead(realClock);
}

} // namespace engine
