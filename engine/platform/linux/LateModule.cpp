#include "engine/platform/LateModule.h"

#include <dlfcn.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/LateModuleCheck.h"

namespace engine {
namespace {

struct Loader {
    std::mutex mutex;
    std::condition_variable done;
    bool begun = false;
    bool finished = false;
    bool loaded = false;
    bool told = false;
    std::string error;
    std::thread worker;

    // The handle is never closed: the module's code stays in use until the process ends.
    void load(const std::filesystem::path& file) {
        // Code is only ever loaded from the executable's own folder, never from a search path or
        // the working directory.
        if (!file.is_absolute()) {
            std::lock_guard lock(mutex);
            error = "the executable's folder is unknown";
            finished = true;
            done.notify_all();
            return;
        }
        // Only the very file the build made: a damaged one would fault the process once mapped.
        if (std::string why = checkLateModule(file); !why.empty()) {
            std::lock_guard lock(mutex);
            error = std::move(why);
            finished = true;
            done.notify_all();
            return;
        }
        // RTLD_NOW: every relocation of the module and its libraries is done here, on this thread.
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        const char* why = handle ? nullptr : dlerror();
        std::lock_guard lock(mutex);
        loaded = handle != nullptr;
        if (!loaded) error = why ? why : ("cannot load " + file.string());
        finished = true;
        done.notify_all();
    }

    // Exit waits for a load still running rather than tear down what it is loading into.
    ~Loader() {
        if (worker.joinable()) worker.join();
    }
};

constexpr int index(LateModule::Which which) { return static_cast<int>(which); }

std::atomic<bool> provided[LateModule::kModules] = {};
std::atomic<bool> begun[LateModule::kModules] = {};  // a load has begun (readable without the loader's lock)

Loader& loader(LateModule::Which which) {
    static Loader instances[LateModule::kModules];
    return instances[index(which)];
}

// What each module serves, for the line that says it cannot be loaded.
const char* whatItServes(LateModule::Which which) {
    switch (which) {
    case LateModule::Which::CameraDevices: return "camera devices and recording";
    case LateModule::Which::WebClient: return "the web client (login, connectivity check)";
    case LateModule::Which::VisionMovies: break;
    }
    return "cameras, AR tracking and movies";
}

} // namespace

const char* LateModule::fileName(Which which) {
    switch (which) {
    case Which::CameraDevices: return kCameraDevicesFileName;
    case Which::WebClient: return kWebClientFileName;
    case Which::VisionMovies: break;
    }
    return kFileName;
}

std::filesystem::path LateModule::besideExecutable(Which which) {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Empty when unknown: load() refuses a relative path.
    return ec ? std::filesystem::path() : exe.parent_path() / fileName(which);
}

void LateModule::noteProvided(Which which) { provided[index(which)] = true; }

void LateModule::loadInBackground() { loadInBackground(Which::VisionMovies); }

void LateModule::loadInBackground(Which which) {
    const int i = index(which);
    if (provided[i] || begun[i]) return;
    loadInBackground(besideExecutable(which), which);
}

void LateModule::loadInBackground(const std::filesystem::path& file, Which which) {
    const int i = index(which);
    if (provided[i]) return;
    Loader& l = loader(which);
    std::lock_guard lock(l.mutex);
    if (l.begun) return;
    l.begun = begun[i] = true;
    l.worker = std::thread([&l, file] { l.load(file); });
}

void LateModule::finishLoading() {
    for (int i = 0; i < kModules; ++i) {
        Loader& l = loader(static_cast<Which>(i));
        std::thread worker;
        {
            std::lock_guard lock(l.mutex);
            worker = std::move(l.worker);
        }
        if (worker.joinable()) worker.join();
    }
}

Result<> LateModule::wait(Which which) {
    Loader& l = loader(which);
    bool beginHere = false;
    {
        std::lock_guard lock(l.mutex);
        beginHere = !l.begun;
        l.begun = begun[index(which)] = true;
    }
    if (beginHere) l.load(besideExecutable(which));
    std::unique_lock lock(l.mutex);
    l.done.wait(lock, [&] { return l.finished; });
    if (l.loaded) return {};
    if (!l.told) {
        l.told = true;
        Log::error(concat("engine: the module of ", whatItServes(which), " cannot be loaded (", l.error,
                          which == Which::WebClient ? "); every request fails as without a network"
                                                    : "); those screens take their no-camera and failure paths"));
    }
    return Failure{l.error};
}

} // namespace engine
