#pragma once
// The engine's code on OpenCV and FFmpeg (page tracking, camera devices and recording, picture
// outlines, movies) brings most of the libraries a process would load before its first frame,
// and the first screens use none of it. The app builds that code as shared modules beside its
// executable; the modules' functions give themselves to their ModuleFunction slots as they load.
// Builds that link the code in (tests, benchmarks) have every slot filled before main and never
// load anything.
//
// Two modules: the vision and movies one (tracking, outlines, movies), loaded on a worker once the
// first frame is out; and the camera devices one (a real camera and recording, on OpenCV's videoio,
// whose ~90 libraries of its own hold about 25 MiB resident), loaded ahead only in runs that will
// read a camera device or record one (the app decides after its first frame), else when first
// used; sessions on a camera movie or without a camera never map it. The web client's module
// (libcurl and its libraries, platform/WebTransport.h) loads on a worker once the first frame is
// out too; the first request waits for it.
//
// A slot's first user waits for its module's load (beginning it when nobody has); when the module
// cannot be loaded, one log line says why and its slots read empty, so cameras, AR tracking and
// movies take their failure paths.
#include <atomic>
#include <filesystem>
#include <string>

#include "engine/core/Result.h"

namespace engine {

class LateModule {
public:
    enum class Which { VisionMovies, CameraDevices, WebClient };
    static constexpr int kModules = 3;
    static constexpr const char* kFileName = "meadow-vision-movies.so";
    static constexpr const char* kCameraDevicesFileName = "meadow-camera-devices.so";
    static constexpr const char* kWebClientFileName = "meadow-web-client.so";
    static const char* fileName(Which which);

    // The module's file in the folder of the running executable; empty when that is unknown.
    static std::filesystem::path besideExecutable(Which which = Which::VisionMovies);
    // Starts loading a module (by default the vision and movies one) beside the executable (or
    // `file`) on a worker thread; does nothing once its load has begun, or when its code is linked
    // in (some function of it was provided before). Cheap to call every frame.
    static void loadInBackground();
    static void loadInBackground(Which which);
    static void loadInBackground(const std::filesystem::path& file, Which which = Which::VisionMovies);
    // Waits for the load (begins one beside the executable when none has begun). Succeeds once
    // it is loaded; fails, with one log line for the process, when it cannot be.
    static Result<> wait(Which which = Which::VisionMovies);
    // Waits for every load under way. Called before the process ends: a load still running while
    // exit tears down the libraries it uses (OpenSSL's tables for the module check, the dynamic
    // loader's own state) corrupts the heap or hangs.
    static void finishLoading();

    // Called as each function is provided.
    static void noteProvided(Which which);
};

// One function of a module, e.g. `constinit ModuleFunction<Opener> opener;` beside the interface
// it serves (constant-initialized, so a provider running before main finds it ready).
template <class Fn, LateModule::Which kModule = LateModule::Which::VisionMovies>
class ModuleFunction {
public:
    constexpr ModuleFunction() = default;
    void provide(Fn* fn) {
        fn_.store(fn, std::memory_order_release);
        LateModule::noteProvided(kModule);
    }
    // The function, waiting for the module when it is not there yet; nullptr when it cannot be had.
    Fn* get() {
        if (Fn* fn = fn_.load(std::memory_order_acquire)) return fn;
        if (!LateModule::wait(kModule)) return nullptr;
        return fn_.load(std::memory_order_acquire);
    }

private:
    std::atomic<Fn*> fn_{nullptr};
};

} // namespace engine
