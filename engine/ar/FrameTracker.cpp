/*
 * Passes training on to a function the late module provides, so nothing here names the tracker's
 * own class; without that function train() gives nullptr.
 */
#include "engine/ar/FrameTracker.h"

#include "engine/platform/LateModule.h"

namespace engine {
namespace {

constinit ModuleFunction<FrameTracker::Trainer> trainer;

} // namespace

std::unique_ptr<FrameTracker> FrameTracker::train(const std::vector<PageSource>& pages) {
    Trainer* make = trainer.get();
    return make ? make(pages) : nullptr;
}

bool FrameTracker::available() { return trainer.get() != nullptr; }

void FrameTracker::provideTrainer(Trainer* make) { trainer.provide(make); }

} // namespace engine
