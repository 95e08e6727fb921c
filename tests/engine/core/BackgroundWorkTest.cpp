// Work done ahead (runWhenIdle) gives way to every job that waits, and runs one at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/BackgroundWork.h"

using engine::BackgroundWork;

namespace {

int workerThreads() { return static_cast<int>(std::min(std::max(2u, std::thread::hardware_concurrency()) - 1, 4u)); }

// Every worker held until release(): more blockers than there are workers, the rest queued first.
struct HeldWorkers {
    std::promise<void> go;
    std::shared_future<void> released = go.get_future().share();
    HeldWorkers() {
        for (int i = 0; i < 8; ++i) BackgroundWork::runFirst([r = released] { r.wait(); });
    }
    void release() { go.set_value(); }
};

} // namespace

TEST(BackgroundWork, WorkAheadStartsOnlyOnceNoOtherJobWaits) {
    constexpr int kQueued = 16;
    const int workers = workerThreads();
    if (workers < 2) GTEST_SKIP() << "work ahead needs a worker to spare";
    auto done = std::make_shared<std::atomic<int>>(0);
    // Shared with the job, which may still be inside set_value when get() returns.
    auto doneWhenAheadStarted = std::make_shared<std::promise<int>>();
    HeldWorkers held;
    BackgroundWork::runWhenIdle([doneWhenAheadStarted, done] { doneWhenAheadStarted->set_value(done->load()); });
    for (int i = 0; i < kQueued; ++i) BackgroundWork::run([done] { ++*done; });
    held.release();
    // Every queued job was taken before it; the other workers may still be finishing theirs.
    EXPECT_GE(doneWhenAheadStarted->get_future().get(), kQueued - (workers - 1));
}

TEST(BackgroundWork, WorkAheadRunsOneJobAtATime) {
    constexpr int kJobs = 6;
    if (workerThreads() < 2) GTEST_SKIP() << "work ahead needs a worker to spare";
    auto running = std::make_shared<std::atomic<int>>(0);
    auto most = std::make_shared<std::atomic<int>>(0);
    std::vector<std::shared_ptr<std::promise<void>>> finished;
    HeldWorkers held;
    for (int i = 0; i < kJobs; ++i) {
        auto f = finished.emplace_back(std::make_shared<std::promise<void>>());
        BackgroundWork::runWhenIdle([running, most, f] {
            const int now = ++*running;
            int seen = most->load();
            while (now > seen && !most->compare_exchange_weak(seen, now)) {}
            // Long enough for another worker to start the next one, were that allowed.
            for (int k = 0; k < 1000; ++k) std::this_thread::yield();
            --*running;
            f->set_value();
        });
    }
    held.release();
    for (auto& f : finished) f->get_future().wait();
    EXPECT_EQ(most->load(), 1);
}
