#pragma once
// The engine's code on OpenCV and FFmpeg (page tracking, camera devices and recording, picture
// outlines, movies) brings most of the libraries a process would load before its first frame,
// and the first screens use none of it. The app builds that code as a shared module beside its
// executable and loads it on a worker once its first frame is out; the module's functions give
// themselves to their ModuleFunction slots as it loads. Builds that link the code in (tests,
// benchmarks) have every slot filled before main and never load anything.
//
// A slot's first user waits for the load (beginning it when nobody has); when the module cannot
// be loaded, one log line says why and every slot reads empty, so cameras, AR tracking and movies
// take their failure paths.
#include <atomic>
#include <filesystem>
#include <string>

namespace engine {

class LateModule {
public:
    static constexpr const char* kFileName = "meadow-vision-movies.so";

    // The module's file in the folder of the running executable; empty when that is unknown.
    static std::filesystem::path besideExecutable();
    // Starts loading the module beside the executable (or `file`) on a worker thread; does
    // nothing once a load has begun, or when the module's code is linked in (some function was
    // provided before). Cheap to call every frame.
    static void loadInBackground();
    static void loadInBackground(const std::filesystem::path& file);
    // Waits for the load (begins one beside the executable when none has begun). True once it is
    // loaded; false, with the reason in *why and one log line for the process, when it cannot be.
    static bool wait(std::string* why = nullptr);

    // Called as each function is provided.
    static void noteProvided();
};

// One function of the module, e.g. `constinit ModuleFunction<Opener> opener;` beside the interface
// it serves (constant-initialized, so a provider running before main finds it ready).
template <class Fn>
class ModuleFunction {
public:
    constexpr ModuleFunction() = default;
    void provide(Fn* fn) {
        fn_.store(fn, std::memory_order_release);
        LateModule::noteProvided();
    }
    // The function, waiting for the module when it is not there yet; nullptr when it cannot be had.
    Fn* get() {
        if (Fn* fn = fn_.load(std::memory_order_acquire)) return fn;
        if (!LateModule::wait()) return nullptr;
        return fn_.load(std::memory_order_acquire);
    }

private:
    std::atomic<Fn*> fn_{nullptr};
};

} // namespace engine
