// meadow-steps: the app, in a window or offscreen, optionally playing a driver script.
#include <chrono>
#include <cstdlib>
#include <thread>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>

#include "app/AppHost.h"
#include "app/CommandLine.h"
#include "app/Driver.h"
#include "app/FrameLog.h"
#include "app/Script.h"
#include "app/WebPump.h"
#include "engine/ar/TrackingPipeline.h"
#include "engine/core/World.h"
#include "engine/media/CameraFeed.h"
#include "engine/media/CameraRecording.h"
#include "engine/media/PicturesAhead.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/CameraChoice.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/FileSizeSignal.h"
#include "engine/platform/LateModule.h"
#include "engine/platform/MemoryReturn.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WebClient.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/scene/ShownPictures.h"
#include "engine/sdl/FrontEnd.h"
#include "gallery/MiniaturasSalvas.h"

namespace {

bool readFile(const std::string& path, std::string& text) {
    // Binary mode hands the bytes over unchanged; the script parser itself treats a carriage
    // return as space.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Every way out of main waits for the modules still loading, before exit tears down.
    struct FinishLoads {
        ~FinishLoads() { engine::LateModule::finishLoading(); }
    } finishLoads;
    engine::returnLargeBlocksToTheSystem();
    engine::ignoreFileSizeSignal();
    auto options = app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) {
        std::cerr << "meadow-steps: " << options.error() << "\n" << app::usage();
        return 2;
    }
    if (options->help) {
        std::cout << app::usage();
        return 0;
    }

    std::vector<app::Command> script;
    if (!options->script.empty()) {
        std::string text;
        if (!readFile(options->script, text)) {
            std::cerr << "meadow-steps: cannot read script " << options->script << "\n";
            return 2;
        }
        auto parsed = app::parseScript(text);
        if (!parsed) {
            std::cerr << options->script << ":" << parsed.error() << "\n";
            return 2;
        }
        script = std::move(*parsed);
    }

    if (!options->dataDir.empty()) {
        setenv("MEADOW_DATA_DIR", options->dataDir.c_str(), 1);
        engine::DataFolder::setCurrent(std::make_unique<engine::DataFolder>(options->dataDir));
    }
    // Saves cut short by a kill leave their temporary files in the picture folder (and in that of
    // the gallery's small copies).
    engine::removeStaleTemporaries(engine::DataFolder::current().path());
    engine::removeStaleTemporaries(meadow::MiniaturasSalvas::pastaDasFotos(engine::DataFolder::current().path()));
    engine::Settings::loadDefault();
    if (const auto cert = engine::Settings::get("extraTrustedCertificate"); !cert.empty())
        engine::WebClient::current().setExtraTrustedCertificate(cert);
    if (options->seed) engine::Random::seed(*options->seed);
    if (!options->camera.empty()) engine::CameraChoice::set(options->camera);
    if (!options->recordCamera.empty()) engine::CameraRecording::setFile(options->recordCamera);

    engine::World world;
    auto scenes = std::make_shared<engine::SceneFileSource>();
    world.setSceneSource(scenes);
    world.addSystem(std::make_shared<app::WebPump>());
    const std::string first = options->startScene.empty() ? scenes->firstScene() : options->startScene;
    // The first screen's pictures decode while the display opens (a window's GL context alone
    // takes tens of milliseconds), as they are all its first frame waits for.
    engine::PicturesAhead firstPictures(
        engine::SceneFileSource::isPlainName(first) ? engine::shownPictures(scenes->sceneFile(first))
                                                    : std::vector<std::string>(),
        options->width, options->height);

    engine::FrontEndOptions frontOptions;
    // A run with a display has a window, a script's too, unless it is asked to run headless: by
    // --headless, or by MEADOW_HEADLESS=1 in the environment (the tests set it). --window insists.
    const char* headlessEnv = std::getenv("MEADOW_HEADLESS");
    frontOptions.headless = options->headless || (!options->window && headlessEnv && std::string_view(headlessEnv) == "1");
    frontOptions.width = options->width;
    frontOptions.height = options->height;
    frontOptions.fps = options->fps;
    auto created = engine::FrontEnd::create(frontOptions);
    if (!created) {
        std::cerr << "meadow-steps: " << created.error() << "\n";
        return 1;
    }
    std::unique_ptr<engine::FrontEnd> front = std::move(created).value();
    if (options->window && front->offscreen()) {
        std::cerr << "meadow-steps: --window: no window could be opened (see the log above)\n";
        return 1;
    }
    firstPictures.displayOpened();
    front->attach(world);
    // On a real clock the page tracker and the camera's opening and movie decoding work beside the
    // frame; on the virtual clock in step with it.
    if (!front->offscreen()) {
        engine::TrackingPipeline::setDefaultMode(engine::TrackingPipeline::Mode::Worker);
        engine::CameraFeed::setRealClock(true);
    }
    std::unique_ptr<app::FrameLog> frameLog;
    if (!options->frameLog.empty()) {
        auto opened = app::FrameLog::open(options->frameLog);
        if (!opened) {
            std::cerr << "meadow-steps: " << opened.error() << "\n";
            return 2;
        }
        frameLog = std::move(opened).value();
    }
    // Nobody would see a browser or a share window opened by an offscreen run.
    if (front->offscreen())
        engine::Desktop::setCurrent(std::make_unique<engine::Desktop>(std::make_shared<engine::LoggingProcessSpawner>()));

    // A first scene that cannot open (or none, from a damaged build list) leaves a message with the
    // way to the login panel, as any other.
    if (first.empty())
        std::cerr << "meadow-steps: no scene to open first (see the log above)\n";
    if (!world.openSceneNow(first) && !first.empty())
        std::cerr << "meadow-steps: the scene \"" << first << "\" could not be opened (see the log above)\n";
    firstPictures.release();

    if (!options->script.empty()) {
        app::AppHost host(world, *front, frameLog.get());
        app::Driver driver(host, std::cout);
        return driver.run(script, options->script);
    }
    if (front->offscreen()) {
        // Nobody watches and nothing drives it: keep to real time rather than spin the CPU.
        engine::Log::info("offscreen without a script: running in real time; give --script FILE to drive the app");
        const auto frame = std::chrono::duration<double>(1.0 / front->fps());
        while (!front->quitRequested()) {
            const auto next = std::chrono::steady_clock::now() + frame;
            app::runFrame(frameLog.get(), *front, world);
            std::this_thread::sleep_until(next);
        }
        return 0;
    }
    while (!front->quitRequested()) app::runFrame(frameLog.get(), *front, world);
    return 0;
}
