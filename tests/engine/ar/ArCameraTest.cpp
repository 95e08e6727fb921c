// The AR camera and image targets in a world: no camera input calls the hook once; a camera
// picture of the page shows and poses the content standing on the page (on a curled page, each of
// its objects on the part of the page under it), a picture without it hides the content; the
// pipeline hands back the frame its poses belong to, ready to draw, and reuses its buffers; on a
// real clock the camera opens on a worker while frames go on.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <opencv2/imgproc.hpp>
#include <thread>

#include "engine/ar/ArCameraController.h"
#include "engine/ar/ImageTarget.h"
#include "engine/ar/PageAxes.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/media/CameraFeed.h"
#include "engine/media/CameraFrameCopy.h"
#include "engine/media/Png.h"
#include "engine/platform/CameraChoice.h"
#include "engine/view/Camera.h"
#include "tests/support/CoreFixtures.h"
#include "tests/support/SyntheticCamera.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace engine;

const CameraIntrinsics kCamera = CameraIntrinsics::assumed(640, 480);

std::shared_ptr<Texture> pageTexture(const std::string& name) {
    return Texture::fromPngFile(std::string(MEADOW_SOURCE_DIR) + "/content/Resources/Imagens/Livro/" + name + ".png",
                                "Imagens/Livro/" + name);
}

// A camera picture of page 3 (or of the desk alone) written where the camera choice can open it.
std::string writePicture(const testsupport::TempFolder& folder, bool withPage, const synthetic::View& view = {.tilt = 30, .distance = 0.45}) {
    synthetic::Camera camera(synthetic::loadPage("Pagina3"), 0.20, kCamera, synthetic::desk({640, 480}, 4));
    const cv::Mat gray = withPage ? camera.shoot(view, 1).gray : camera.empty(view, 1);
    cv::Mat rgba;
    cv::cvtColor(gray, rgba, cv::COLOR_GRAY2RGBA);
    auto image = Image::fromPixels(640, 480, {rgba.data, rgba.total() * 4});
    const auto path = (folder.path() / (withPage ? "page.png" : "desk.png")).string();
    EXPECT_TRUE(Png::writeFile(*image, path));
    return path;
}

struct ArWorld {
    World world;
    ArCameraController* controller = nullptr;
    ImageTarget* imageTarget = nullptr;
    SceneObject* content = nullptr;

    ArWorld() {
        InputFeed::setScreenSize({1280, 720});
        SceneObject& eye = world.createObject("Camera");
        eye.setTag(Camera::MainCameraTag);
        eye.addComponent<Camera>().nearClipPlane = 0.01f;
        controller = &eye.addComponent<ArCameraController>();
        SceneObject& target = world.createObject("Pagina3");
        content = &world.createObject("Conteudo", &target);
        auto& t = *(imageTarget = &target.addComponent<ImageTarget>());
        t.page = AssetRef<Texture>(pageTexture("Pagina3"));
        t.content = content;
    }
};

class ArCamera : public ::testing::Test {
protected:
    ~ArCamera() override {
        CameraChoice::set("");
        ArCameraController::setNoCameraHook(nullptr);
    }
    testsupport::TempFolder folder;
};

TEST_F(ArCamera, CallsTheNoCameraHookOnceWhenNoCameraOpens) {
    int calls = 0;
    ArCameraController::setNoCameraHook([&] { ++calls; });
    CameraChoice::set("none");
    ArWorld ar;
    testsupport::runFrames(ar.world, 3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ar.controller->erro);
    CameraChoice::set("/dev/no-such-camera");  // opening again fails again: still once
    testsupport::runFrames(ar.world, 300);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ar.content->activeSelf());
}

TEST_F(ArCamera, WaitsTheGraceTimeForAFirstFrameBeforeCallingTheHook) {
    int calls = 0;
    ArCameraController::setNoCameraHook([&] { ++calls; });
    CameraChoice::set("/dev/null");  // a device that opens as a file and never gives a picture
    ArWorld ar;
    testsupport::runFrames(ar.world, 60 * 4 - 10);
    EXPECT_EQ(calls, 0);
    testsupport::runFrames(ar.world, 20);
    EXPECT_EQ(calls, 1);
    testsupport::runFrames(ar.world, 300);
    EXPECT_EQ(calls, 1);
}

TEST_F(ArCamera, ShowsAndPosesTheContentOnThePageAndHidesItWithoutThePage) {
    CameraChoice::set(writePicture(folder, true));
    ArWorld ar;
    testsupport::runFrames(ar.world, 2);
    ASSERT_TRUE(ar.controller->isTracked("Pagina3"));
    EXPECT_TRUE(ar.content->activeSelf());
    // The page lies 0.45 m ahead, its top edge tilted away: its up leans towards the camera and up.
    const Vec3 at = ar.content->position();
    EXPECT_NEAR(at.z, 0.45f, 0.01f);
    EXPECT_NEAR(at.x, 0, 0.005f);
    EXPECT_NEAR(at.y, 0, 0.005f);
    const Vec3 up = ar.content->rotation() * Vec3(0, 1, 0);
    const Vec3 towardsTop = ar.content->rotation() * Vec3(0, 0, 1);
    EXPECT_NEAR(up.z, -std::cos(glm::radians(30.f)), 0.01f);
    EXPECT_NEAR(up.y, std::sin(glm::radians(30.f)), 0.01f);
    EXPECT_GT(towardsTop.y, 0.8f);
    EXPECT_GT(towardsTop.z, 0.4f);
    // The field of view of the camera picture's rows on the screen: 1280x720 shows 640x480 whole,
    // its 480 rows over the screen's height, with bars at the sides.
    EXPECT_NEAR(Camera::mainIn(ar.world)->fieldOfView, kCamera.verticalFovDegrees(480), 0.01);
    EXPECT_FLOAT_EQ(ar.controller->pictureScale({1280, 720}), 1.5f);
    EXPECT_FLOAT_EQ(ar.controller->pictureScale({2560, 1080}), 2.25f);
    EXPECT_FLOAT_EQ(ar.controller->pictureScale({800, 600}), 1.25f);

    CameraChoice::set(writePicture(folder, false));
    testsupport::runFrames(ar.world, 2);  // the choice is followed, then the new frame tracked
    EXPECT_FALSE(ar.controller->isTracked("Pagina3"));
    EXPECT_FALSE(ar.content->activeSelf());
}

// Where a point of the world is seen in the camera picture: the eye at the origin looking along +z.
cv::Point2f inPicture(Vec3 world) {
    return {static_cast<float>(kCamera.fx * world.x / world.z + kCamera.cx), static_cast<float>(kCamera.fy * -world.y / world.z + kCamera.cy)};
}

// On a page whose right half is curled up, each of the content's objects stands on the part of
// the page under it, and what the game sets an object's position to stays its own.
TEST_F(ArCamera, ContentOnACurledPageStandsOnThePartOfThePageUnderIt) {
    const synthetic::View view{.tilt = 30, .distance = 0.45, .curl = 0.025};
    const synthetic::Camera camera(synthetic::loadPage("Pagina3"), 0.20, kCamera, synthetic::desk({640, 480}, 4));
    // A still picture gives one frame: the same picture under two names, chosen in turn, gives more.
    const std::string stills[2] = {writePicture(folder, true, view), (folder.path() / "again.png").string()};
    std::filesystem::copy_file(stills[0], stills[1]);
    ArWorld ar;
    const auto track = [&](int pictures) {
        for (int i = 0; i < pictures; ++i) {
            CameraChoice::set(stills[i % 2]);
            testsupport::runFrames(ar.world, 2);
        }
    };
    SceneObject& onCurl = ar.world.createObject("NaDobra", ar.content);
    SceneObject& onFlat = ar.world.createObject("NoPlano", ar.content);
    onCurl.setLocalPosition({0.08f, 0, 0.05f});  // metres: x to the right, z towards the top edge
    onFlat.setLocalPosition({-0.06f, 0, -0.04f});
    const double height = 0.20 * synthetic::loadPage("Pagina3").rows / synthetic::loadPage("Pagina3").cols;
    const auto truthAt = [&](Vec3 local) { return camera.where(view, {0.5 + local.x / 0.20, 0.5 - local.z / height}); };
    track(6);
    ASSERT_TRUE(ar.controller->isTracked("Pagina3"));
    EXPECT_LE(cv::norm(inPicture(onCurl.position()) - truthAt({0.08f, 0, 0.05f})), 2.0);
    EXPECT_LE(cv::norm(inPicture(onFlat.position()) - truthAt({-0.06f, 0, -0.04f})), 1.0);
    // The plane alone puts the curled spot far off: the move is what brings it there.
    const Vec3 planeOnly = ar.content->position() + ar.content->rotation() * Vec3(0.08f, 0, 0.05f);
    EXPECT_GT(cv::norm(inPicture(planeOnly) - truthAt({0.08f, 0, 0.05f})), 5.0);

    // The game moves the object elsewhere on the curl (a drag, a snap): it is shown there.
    onCurl.setLocalPosition({0.06f, 0, -0.06f});
    track(2);
    EXPECT_LE(cv::norm(inPicture(onCurl.position()) - truthAt({0.06f, 0, -0.06f})), 2.0);
}

TEST_F(ArCamera, OnARealClockThePageIsReadAndTheCameraOpenedOnWorkersAndNoInputIsToldOnlyOnceItFailed) {
    CameraFeed::setRealClock(true);
    struct Back {
        ~Back() { CameraFeed::setRealClock(false); }
    } back;
    int calls = 0;
    ArCameraController::setNoCameraHook([&] { ++calls; });
    const std::string picture = writePicture(folder, true);
    for (const std::string& path : {picture, std::string("/no/such/picture.png")}) {
        calls = 0;
        CameraChoice::set(path);
        ArWorld ar;
        // As in the app: the world does not wait for workers, and the page is read when needed.
        ar.world.setWaitsForBackgroundWork(false);
        ar.imageTarget->page = AssetRef<Texture>(Texture::fromPngFileOnDemand(
            std::string(MEADOW_SOURCE_DIR) + "/content/Resources/Imagens/Livro/Pagina3.png", "Imagens/Livro/Pagina3"));
        testsupport::runFrames(ar.world, 1);
        const bool good = path == picture;
        // The frames run on while the worker opens it: until a picture comes, or the hook is called.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!(good ? ar.controller->hasPicture() : ar.controller->erro) && std::chrono::steady_clock::now() < until) {
            EXPECT_EQ(calls, 0) << path;
            testsupport::runFrames(ar.world, 1);
            std::this_thread::yield();
        }
        EXPECT_EQ(ar.controller->isTracked("Pagina3"), good) << path;
        testsupport::runFrames(ar.world, 10);
        EXPECT_EQ(calls, good ? 0 : 1) << path;
    }
}

TEST(TrackingPipeline, GivesThePictureBackReadyToDrawAndReusesItsBuffer) {
    std::vector<PageSource> pages{{"Pagina3", pageTexture("Pagina3")->snapshot(), 0.2f}};
    TrackingPipeline pipeline(pages, TrackingPipeline::Mode::InStep);
    const Image camera(64, 48, {200, 120, 40, 255});
    Image expected;
    copyFrameForScreen(camera, expected, false);
    std::shared_ptr<Image> frame = pipeline.frameBuffer();
    for (int round = 0; round < 3; ++round) {
        Image* const buffer = frame.get();
        *frame = camera;
        pipeline.submit(std::move(frame));
        auto result = pipeline.take();
        ASSERT_TRUE(result);
        EXPECT_EQ(*result->picture, expected) << "round " << round;
        pipeline.recycle(std::move(result->picture));
        frame = pipeline.frameBuffer();
        EXPECT_EQ(frame.get(), buffer) << "round " << round << ": the same buffer goes round";
    }
    // A result never taken gives its buffer back when the next one replaces it.
    Image* const first = frame.get();
    *frame = camera;
    pipeline.submit(std::move(frame));
    auto second = std::make_shared<Image>(camera);
    pipeline.submit(second);
    EXPECT_EQ(pipeline.frameBuffer().get(), first);
}

TEST(TrackingPipeline, TheWorkerGivesTheSameResultsAsInStep) {
    std::vector<PageSource> pages{{"Pagina3", pageTexture("Pagina3")->snapshot(), 0.2f}};
    synthetic::Camera camera(synthetic::loadPage("Pagina3"), 0.20, kCamera, synthetic::desk({640, 480}, 4));
    TrackingPipeline inStep(pages, TrackingPipeline::Mode::InStep), worker(pages, TrackingPipeline::Mode::Worker);
    for (int i = 0; i < 3; ++i) {
        cv::Mat rgba;
        cv::cvtColor(camera.shoot({.tilt = 20.0 + i, .distance = 0.5}, static_cast<std::uint64_t>(i)).gray, rgba, cv::COLOR_GRAY2RGBA);
        auto frame = std::make_shared<Image>(*Image::fromPixels(640, 480, {rgba.data, rgba.total() * 4}));
        inStep.submit(std::make_shared<Image>(*frame));
        worker.submit(frame);
        const auto a = inStep.take();
        ASSERT_TRUE(a);
        EXPECT_FALSE(inStep.take());  // taken once
        std::optional<TrackingResult> b;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!b && std::chrono::steady_clock::now() < until) b = worker.take();  // a real thread, no clock
        ASSERT_TRUE(b);
        EXPECT_EQ(a->frame, b->frame);
        EXPECT_EQ(b->picture.get(), frame.get());  // the very frame the poses belong to
        ASSERT_EQ(a->pages.size(), 1u);
        EXPECT_EQ(a->pages[0].state, PageState::Tracked);
        EXPECT_EQ(b->pages[0].state, PageState::Tracked);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(a->pages[0].translation[k], b->pages[0].translation[k], 1e-9);
    }
}

TEST(TrackingPipeline, ALargeCameraPictureGivesCornersAndPoseInItsOwnPixels) {
    // 1280 across is tracked at half the size; what comes back is in the picture's own terms.
    const CameraIntrinsics large = CameraIntrinsics::assumed(1280, 960);
    std::vector<PageSource> pages{{"Pagina3", pageTexture("Pagina3")->snapshot(), 0.2f}};
    synthetic::Camera camera(synthetic::loadPage("Pagina3"), 0.20, large, synthetic::desk({1280, 960}, 4));
    TrackingPipeline pipeline(pages, TrackingPipeline::Mode::InStep);
    const auto shot = camera.shoot({.tilt = 25, .turn = 10, .distance = 0.5, .offsetX = 0.03}, 1);
    cv::Mat rgba;
    cv::cvtColor(shot.gray, rgba, cv::COLOR_GRAY2RGBA);
    pipeline.submit(std::make_shared<Image>(*Image::fromPixels(1280, 960, {rgba.data, rgba.total() * 4})));
    const auto result = pipeline.take();
    ASSERT_TRUE(result);
    ASSERT_EQ(result->pages.at(0).state, PageState::Tracked);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(result->pages[0].corners[k].x, shot.corners[k].x, 1.0) << "corner " << k;
        EXPECT_NEAR(result->pages[0].corners[k].y, shot.corners[k].y, 1.0) << "corner " << k;
    }
    EXPECT_NEAR(result->pages[0].translation[0], 0.03, 0.002);
    EXPECT_NEAR(result->pages[0].translation[2], 0.5, 0.005);
}

} // namespace
