#pragma once
// The AR camera: joins the camera feed (media/CameraFeed.h) when its scene starts, hands every
// new frame to the page tracker, and shows the frame each result belongs to behind the world
// (CameraBackdrop), as large as the screen holds it whole: never cropped (a page anywhere in the
// picture stays on screen, letterboxed where the aspects differ), never stretched. The main camera
// gets the field of view of the picture's height on the screen, so content posed on a page lands
// on the page.
//
// The pages are the ones the scene's image targets name; they are trained when the scene starts.
//
// No camera input (the camera cannot be opened, or no frame within graceSeconds of its opening:
// a camera, and a permission prompt, take a moment) calls the hook the system set, once for the
// life of the controller (`erro` keeps it so).
//
// The scene's first frames never wait for the camera or the pages: on a real clock the page
// pictures are read on a worker, the pages trained on the tracker's thread and the camera opened
// on a worker (CameraFeed).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ar/TrackingPipeline.h"
#include "engine/core/Component.h"
#include "engine/media/CameraFeed.h"
#include "engine/media/Texture.h"

namespace engine {

class ArCameraController : public Component {
public:
    float graceSeconds = 4;
    bool erro = false;  // the no-camera hook has been called

    static void setNoCameraHook(std::function<void()> hook);

    void start() override;
    void update() override;
    void onDestroy() override;

    // The last result's report for a page, or none (not trained, or no result yet).
    const PageReport* report(const std::string& page) const;
    bool isTracked(const std::string& page) const;
    // What the backdrop draws: the frame the current poses belong to (empty before the first).
    const std::shared_ptr<Texture>& picture() const { return picture_; }
    const CameraIntrinsics& intrinsics() const { return intrinsics_; }
    bool hasPicture() const { return frames_ > 0; }
    // Where the picture lies on a screen of this size: the scale and the top-left corner
    // (bottom-left origin), with the principal point in the middle of the screen and the whole
    // picture on it.
    float pictureScale(Vec2 screen) const;
    Vec2 pictureTopLeft(Vec2 screen) const;

private:
    struct Page {
        std::string name;
        std::shared_ptr<Texture> picture;
        float widthMeters = 0;
    };

    static std::shared_ptr<Texture> screenPicture();
    void beginOnceThePagesAreRead();
    void openCamera();
    void cameraTurned(double now);
    void takeResult();
    void checkInput(double now);

    std::vector<Page> pages_;  // to train, once their pictures are read
    std::unique_ptr<CameraFeed::Reader> camera_;
    std::unique_ptr<TrackingPipeline> pipeline_;
    std::shared_ptr<Texture> picture_ = screenPicture();
    std::shared_ptr<Image> frame_;  // the buffer the next camera frame goes into
    std::optional<TrackingResult> current_;
    CameraIntrinsics intrinsics_;
    std::uint64_t turns_ = 0;  // the feed's turns last seen
    bool openFailed_ = false;
    bool frameSinceOpen_ = false;
    double openedAt_ = 0;
    std::uint64_t frames_ = 0;
};

} // namespace engine
