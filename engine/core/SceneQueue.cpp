// The scene queue: loads at once and in the background, unloads, and opening a built scene. All
// of it takes effect in the deferred work of a frame, except openSceneNow.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void World::loadScene(const std::string& name, LoadMode mode) { loads_.push_back({name, mode, nullptr}); }

std::shared_ptr<SceneLoad> World::loadSceneAsync(const std::string& name, LoadMode mode) {
    auto op = std::make_shared<SceneLoad>(name, mode);
    loads_.push_back({name, mode, op});
    return op;
}

void World::unloadScene(const std::string& name) { unloads_.push_back(name); }

Scene* World::sceneByName(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

Result<std::unique_ptr<Scene>> World::buildScene(const std::string& name) {
    if (!source_) return Failure{"no scene source"};
    if (!source_->has(name)) return Failure{"no scene named \"" + name + "\""};
    auto scene = std::make_unique<Scene>(name, this);
    if (auto built = source_->build(name, *scene); !built) return Failure{built.error()};
    return scene;
}

void World::makeLive(std::unique_ptr<Scene> scene, LoadMode mode) {
    if (mode == LoadMode::Single) {
        auto old = std::move(scenes_);
        scenes_.clear();
        activeScene_ = nullptr;
        for (auto& s : old) closeScene(*s);
    }
    Scene* s = scene.get();
    s->setWorld(this);
    scenes_.push_back(std::move(scene));
    if (mode == LoadMode::Single || !activeScene_) activeScene_ = s;
    s->setLive(true);
    for (auto& root : std::vector(s->roots())) refreshActivation(*root);
    Log::info(concat("scene \"", s->name(), "\" opened"));
    for (auto& system : std::vector(systems_)) system->sceneOpened(*this, *s);
}

void World::reportFailure(const std::string& name, const Failure& why) {
    Log::error(concat("scene \"", name, "\" not opened: ", why.reason));
    for (auto& system : std::vector(systems_)) system->sceneFailed(*this, name, why);
}

bool World::openSceneNow(const std::string& name, LoadMode mode) {
    auto scene = buildScene(name);
    if (!scene) {
        reportFailure(name, Failure{scene.error()});
        return false;
    }
    makeLive(std::move(*scene), mode);
    return true;
}

bool World::carryOutUnloads() {
    if (unloads_.empty()) return false;
    auto names = std::move(unloads_);
    unloads_.clear();
    for (auto& name : names) {
        auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s->name() == name; });
        if (it == scenes_.end()) {
            Log::warning(concat("unload: no open scene named \"", name, "\""));
            continue;
        }
        auto scene = std::move(*it);
        scenes_.erase(it);
        closeScene(*scene);
        if (activeScene_ == scene.get()) activeScene_ = scenes_.empty() ? nullptr : scenes_.front().get();
    }
    return true;
}

bool World::carryOutLoads() {
    // Loads at once go in order; background loads wait their turn (advanceBackgroundLoad).
    bool worked = false;
    for (auto it = loads_.begin(); it != loads_.end();) {
        if (it->async) {
            ++it;
            continue;
        }
        const PendingLoad load = *it;
        it = loads_.erase(it);
        openSceneNow(load.name, load.mode);
        worked = true;
        it = loads_.begin();
    }
    return worked;
}

void World::advanceBackgroundLoad() {
    // The first background load advances: built in one frame, opened in a later one.
    if (loads_.empty() || !loads_.front().async) return;
    auto op = loads_.front().async;
    if (op->waitsToBeBuilt()) {
        auto work = std::make_shared<WorkBatch>();
        Result<std::unique_ptr<Scene>> built = Failure{""};
        {
            BackgroundWork::Collect into(work);
            built = buildScene(op->sceneName());
        }
        // On the virtual clock the load is ready in the frame it was built, as every run must be
        // the same: its work goes on, and whoever needs a result waits for it there.
        if (waitsForBackgroundWork_) work = std::make_shared<WorkBatch>();
        if (!built) {
            const Failure why{built.error()};
            op->fail(why);
            loads_.pop_front();
            reportFailure(op->sceneName(), why);
        } else {
            op->builtIn(time_.frameCount, std::move(*built), std::move(work));
        }
    } else if (op->mayOpenIn(time_.frameCount)) {
        if (!op->work()->finished()) return;
        loads_.pop_front();
        makeLive(op->takeBuilt(), op->mode());
        op->finish();
    }
}

} // namespace engine
