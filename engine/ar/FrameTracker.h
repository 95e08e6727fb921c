#pragma once
// The page tracker as the tracking pipeline drives it: trained on the pages once, then given the
// camera frames one by one. The tracker itself is OpenCV's work, in the engine's late module
// (engine/platform/LateModule.h); without the module there is none.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/ar/CameraIntrinsics.h"
#include "engine/ar/PageState.h"
#include "engine/ar/PageSurface.h"
#include "engine/core/Math.h"
#include "engine/media/Image.h"

namespace engine {

struct PageSource {
    std::string name;
    std::shared_ptr<const Image> picture;  // RGBA
    float widthMeters = 0.20f;
};

struct PageReport {
    std::string name;
    PageState state = PageState::Searching;
    // While tracked: page -> camera in OpenCV's axes (row-major), metres, and the page's corners
    // in the frame (pixels from the top-left: top-left, top-right, bottom-right, bottom-left).
    double rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double translation[3] = {0, 0, 0};
    std::array<Vec2, 4> corners{};
    PageSurface surface;  // a curled page's shape past its pose; flat otherwise
};

class FrameTracker {
public:
    virtual ~FrameTracker() = default;
    // One report per trained page, for this RGBA frame.
    virtual std::vector<PageReport> process(const Image& frame, const CameraIntrinsics& camera) = 0;

    // Pages whose picture cannot be trained are left out, with a log line. Nullptr when there is
    // no tracker to train (the module cannot be loaded; logged).
    static std::unique_ptr<FrameTracker> train(const std::vector<PageSource>& pages);
    // Whether train() can give a tracker (waits for the module).
    static bool available();

    using Trainer = std::unique_ptr<FrameTracker>(const std::vector<PageSource>& pages);
    // OpenCV's tracker gives itself here as the module loads.
    static void provideTrainer(Trainer* trainer);
};

} // namespace engine
