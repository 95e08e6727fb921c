/*
 * Lets a test define scenes as lambdas held by name and see, in order, which lifecycle calls
 * reached its components. The world asks the source for a scene, the stored builder fills it, and
 * the recorders put in it append to one journal that the test owns. The frame helper then drives
 * that world by a fixed time step.
 */
#pragma once
// Small pieces the engine tests share: a scene source built from lambdas and a recording component.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace testsupport {

class LambdaSceneSource : public engine::SceneSource {
public:
    using Builder = std::function<bool(engine::Scene&, std::string&)>;
    void add(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }
    bool has(const std::string& name) const override { return builders_.count(name) != 0; }
    // The name must have been added, as at() throws for an unknown one. A builder that returns
    // false has its error text turned into the Failure; text left by one that returns true is
    // dropped.
    engine::Result<> build(const std::string& name, engine::Scene& scene) override {
        std::string error;
        if (!builders_.at(name)(scene, error)) return engine::Failure{error};
        return {};
    }
    // The map is sorted by name, so adding "menu" and then "game" gives "game", not the first one
    // added.
    std::string firstScene() const override { return builders_.empty() ? "" : builders_.begin()->first; }

private:
    std::map<std::string, Builder> builders_;
};

// Writes "<label>.<callback>" into a shared journal for each lifecycle call.
class Recorder : public engine::Component {
public:
    Recorder() = default;
    Recorder(std::vector<std::string>* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void fixedUpdate() override { note("fixed"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

private:
    void note(const char* what) {
        if (journal_) journal_->push_back(label_ + "." + what);
    }
    // Not owned, so it must outlive the last callback, which may be onDestroy. Null records
    // nothing.
    std::vector<std::string>* journal_ = nullptr;
    std::string label_;
};

inline void runFrames(engine::World& world, int frames, double dt = 1.0 / 60) {
    for (int i = 0; i < frames; ++i) world.frame(dt);
}

} // namespace testsupport
