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

std::atomic<bool> provided{false};
std::atomic<bool> begun{false};  // a load has begun (the loader's own flag, readable without its lock)

Loader& loader() {
    static Loader instance;
    return instance;
}

} // namespace

std::filesystem::path LateModule::besideExecutable() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Empty when unknown: load() refuses a relative path.
    return ec ? std::filesystem::path() : exe.parent_path() / kFileName;
}

void LateModule::noteProvided() { provided = true; }

void LateModule::loadInBackground() {
    if (provided || begun) return;
    loadInBackground(besideExecutable());
}

void LateModule::loadInBackground(const std::filesystem::path& file) {
    if (provided) return;
    Loader& l = loader();
    std::lock_guard lock(l.mutex);
    if (l.begun) return;
    l.begun = begun = true;
    l.worker = std::thread([&l, file] { l.load(file); });
}

bool LateModule::wait(std::string* why) {
    Loader& l = loader();
    bool beginHere = false;
    {
        std::lock_guard lock(l.mutex);
        beginHere = !l.begun;
        l.begun = begun = true;
    }
    if (beginHere) l.load(besideExecutable());
    std::unique_lock lock(l.mutex);
    l.done.wait(lock, [&] { return l.finished; });
    if (l.loaded) return true;
    if (why) *why = l.error;
    if (!l.told) {
        l.told = true;
        Log::error(concat("engine: the module of cameras, AR tracking and movies cannot be loaded (", l.error,
                          "); those screens take their no-camera and failure paths"));
    }
    return false;
}

} // namespace engine
