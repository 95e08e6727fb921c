#pragma once
// What the world's scene queue works with (SceneQueue.cpp): where scenes come from, and a load
// in the background. Scenes load at the end of a frame; a background load is built in one frame
// and opened in a later one, once the work its building started on the worker threads (its
// sounds' decoding) is done in real time: progress goes from 0 to 0.9 with that work.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/AsyncOperation.h"
#include "engine/core/BackgroundWork.h"
#include "engine/core/Result.h"
#include "engine/core/Scene.h"

namespace engine {

enum class LoadMode { Single, Additive };

// Where scenes come from (scene files, or a test's builder).
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual bool has(const std::string& name) const = 0;
    // Puts the named scene's root objects into `scene`. On a failure nothing of it opens.
    virtual Result<> build(const std::string& name, Scene& scene) = 0;
    // The scene the app opens first.
    virtual std::string firstScene() const = 0;
    // An object template's root, for code that instances one by name; fails when there is
    // none. Scene files have templates; a test's builder need not.
    virtual Result<SceneObject*> templateRoot(const std::string& name) {
        return Failure{"no template \"" + name + "\" here"};
    }
};

// A background scene load. With activation held, progress stops at 0.9 until released.
class SceneLoad : public AsyncOperation {
public:
    SceneLoad() = default;
    SceneLoad(std::string name, LoadMode mode) : name_(std::move(name)), mode_(mode) {}

    bool isDone() const override { return done_; }
    float progress() const override {
        return built_ && !done_ && work_ ? 0.9f * work_->fraction() : progress_;
    }
    bool allowSceneActivation() const { return allowActivation_; }
    void setAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    const std::string& sceneName() const { return name_; }
    bool failed() const { return !result_.ok(); }
    // Once done: success, or why the scene did not open.
    const Result<>& result() const { return result_; }

private:
    friend class World;

    // The steps of the world's scene queue.
    LoadMode mode() const { return mode_; }
    bool waitsToBeBuilt() const { return !built_ && result_.ok(); }
    void builtIn(std::uint64_t frame, std::unique_ptr<Scene> scene, std::shared_ptr<WorkBatch> work) {
        built_ = std::move(scene);
        builtInFrame_ = frame;
        work_ = std::move(work);
        progress_ = 0.9f;
    }
    void fail(Failure why) {
        result_ = std::move(why);
        done_ = true;
    }
    bool mayOpenIn(std::uint64_t frame) const { return built_ && allowActivation_ && frame > builtInFrame_; }
    WorkBatch* work() const { return work_.get(); }
    std::unique_ptr<Scene> takeBuilt() { return std::move(built_); }
    Scene* built() const { return built_.get(); }
    void finish() {
        progress_ = 1.0f;
        done_ = true;
    }

    std::string name_;
    LoadMode mode_ = LoadMode::Single;
    bool allowActivation_ = true;
    bool done_ = false;
    Result<> result_;
    float progress_ = 0;
    std::uint64_t builtInFrame_ = 0;
    std::unique_ptr<Scene> built_;
    std::shared_ptr<WorkBatch> work_;
};

} // namespace engine
