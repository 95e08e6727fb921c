#include "engine/ar/ArCameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/ar/FrameTracker.h"
#include "engine/ar/ImageTarget.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/view/Camera.h"

namespace engine {
namespace {

std::function<void()>& noCameraHook() {
    static std::function<void()> hook;
    return hook;
}

const Registration<ArCameraController> registration("ArCameraController", [](TypeBuilder<ArCameraController>& t) {
    t.field("graceSeconds", &ArCameraController::graceSeconds);
});

} // namespace

std::shared_ptr<Texture> ArCameraController::screenPicture() {
    auto picture = std::make_shared<Texture>(std::make_shared<Image>(), "ar-camera", "");
    picture->setPixelOrder(Texture::PixelOrder::Argb8888);  // as the pipeline hands frames back
    return picture;
}

void ArCameraController::setNoCameraHook(std::function<void()> hook) { noCameraHook() = std::move(hook); }

void ArCameraController::start() {
    for (ImageTarget* target : World::current().findObjectsOfType<ImageTarget>(true)) {
        if (!target->page) {
            Log::warning(concat("ar: the image target on ", target->object().path(), " names no page"));
            continue;
        }
        const std::string name = target->pageName();
        const bool known = std::any_of(pages_.begin(), pages_.end(), [&](const Page& p) { return p.name == name; });
        if (!known) pages_.push_back({name, target->page.value, target->width});
    }
    // Without a tracker the pupil gets the no-camera path, as when no camera opens.
    if (!FrameTracker::available()) {
        openFailed_ = true;
        pages_.clear();
        Log::warning("ar: the pages cannot be tracked; no camera is opened");
        return;
    }
    // A page picture not in memory is read on a worker while the first frames go on (on the
    // virtual clock, in this frame).
    if (!World::current().waitsForBackgroundWork())
        for (const Page& page : pages_) page.picture->prefetch();
    beginOnceThePagesAreRead();
}

void ArCameraController::beginOnceThePagesAreRead() {
    const bool reading = std::any_of(pages_.begin(), pages_.end(), [](const Page& p) { return p.picture->stillDecoding(); });
    if (reading && !World::current().waitsForBackgroundWork()) return;
    std::vector<PageSource> sources;
    for (const Page& page : pages_) sources.push_back({page.name, page.picture->snapshot(), page.widthMeters});
    pages_.clear();
    pipeline_ = std::make_unique<TrackingPipeline>(std::move(sources), TrackingPipeline::defaultMode());
    openCamera();
}

void ArCameraController::onDestroy() {
    pages_.clear();
    frame_.reset();
    camera_.reset();
    pipeline_.reset();
}

void ArCameraController::openCamera() {
    camera_ = CameraFeed::join();
    cameraTurned(Time::unscaledTime());
}

// The feed opened a camera for us, or turned to another as the camera choice changed.
void ArCameraController::cameraTurned(double now) {
    turns_ = camera_->turns();
    openedAt_ = now;
    frameSinceOpen_ = false;
    // A camera opening on a worker turns the feed once more when it is open (or not).
    if (camera_->opening()) return;
    openFailed_ = !camera_->opened();
    if (openFailed_)
        Log::warning("ar: no camera could be opened");
    else
        Log::info(concat("ar: camera ", camera_->camera().name, " (", camera_->camera().path, ")"));
}

void ArCameraController::update() {
    const double now = Time::unscaledTime();
    if (!pipeline_ && !pages_.empty()) beginOnceThePagesAreRead();
    if (!pipeline_) {
        if (openFailed_) checkInput(now);
        return;
    }
    if (!frame_) frame_ = pipeline_->frameBuffer();
    const bool fresh = camera_->latest(now, *frame_);
    if (camera_->turns() != turns_) cameraTurned(now);
    if (fresh) {
        frameSinceOpen_ = true;
        pipeline_->submit(std::move(frame_));
    }
    takeResult();
    checkInput(now);
}

void ArCameraController::checkInput(double now) {
    // The grace time begins once the camera is open: opening it may take a while on a worker.
    if (erro || (camera_ && camera_->opening())) return;
    if (!openFailed_ && (frameSinceOpen_ || now - openedAt_ < graceSeconds)) return;
    erro = true;
    Log::warning(openFailed_ ? "ar: no camera input: the camera did not open"
                             : concat("ar: no camera input: no picture within ", graceSeconds, " s"));
    if (noCameraHook()) noCameraHook()();
}

void ArCameraController::takeResult() {
    auto result = pipeline_->take();
    if (!result) return;
    // The picture drawn is the frame these poses were found in.
    if (result->picture) {
        std::swap(picture_->editPixels(), *result->picture);
        picture_->markDirty();
        picture_->markOpaque();
        pipeline_->recycle(std::move(result->picture));  // what was shown until now
        ++frames_;
    }
    for (const auto& page : result->pages) {
        const PageReport* before = report(page.name);
        const bool was = before && before->state == PageState::Tracked;
        if (was != (page.state == PageState::Tracked))
            Log::info(concat("ar: page ", page.name, " ", pageStateName(page.state), " (frame ", result->frame, ")"));
    }
    intrinsics_ = result->intrinsics;
    current_ = std::move(result);
    if (Camera* camera = Camera::mainIn(World::current())) {
        const Vec2 screen = Input::screenSize();
        const float scale = pictureScale(screen);
        if (scale > 0) camera->fieldOfView = static_cast<float>(intrinsics_.verticalFovDegrees(screen.y / scale));
    }
}

const PageReport* ArCameraController::report(const std::string& page) const {
    if (!current_) return nullptr;
    for (const auto& r : current_->pages)
        if (r.name == page) return &r;
    return nullptr;
}

bool ArCameraController::isTracked(const std::string& page) const {
    const PageReport* r = report(page);
    return r && r->state == PageState::Tracked;
}

float ArCameraController::pictureScale(Vec2 screen) const {
    if (!intrinsics_.valid() || screen.x <= 0 || screen.y <= 0) return 0;
    // The principal point sits in the screen's middle, so the picture's farther side from it
    // sets what fits.
    const double halfW = std::max(intrinsics_.cx, intrinsics_.width - intrinsics_.cx);
    const double halfH = std::max(intrinsics_.cy, intrinsics_.height - intrinsics_.cy);
    if (halfW <= 0 || halfH <= 0) return 0;
    return static_cast<float>(std::min(screen.x / 2 / halfW, screen.y / 2 / halfH));
}

Vec2 ArCameraController::pictureTopLeft(Vec2 screen) const {
    const float s = pictureScale(screen);
    return {screen.x / 2 - static_cast<float>(intrinsics_.cx) * s, screen.y / 2 + static_cast<float>(intrinsics_.cy) * s};
}

} // namespace engine
