// Work done ahead (runWhenIdle) gives way to every job that waits, and runs one at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>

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
    std::promise<int> doneWhenAheadStarted;
    HeldWorkers held;
    BackgroundWork::runWhenIdle([&, done] { doneWhenAheadStarted.set_value(done->load()); });
    for (int i = 0; i < kQueued; ++i) BackgroundWork::run([done] { ++*done; });
    held.release();
    // Every queued job was taken before it; the other workers may still be finishing theirs.
    EXPECT_GE(doneWhenAheadStarted.get_future().get(), kQueued - (workers - 1));
}

TEST(BackgroundWork, WorkAheadRunsOneJobAtATime) {
    constexpr int kJobs = 6;
    if (workerThreads() < 2) GTEST_SKIP() << "work ahead needs a worker to spare";
    auto running = std::make_shared<std::atomic<int>>(0);
    auto most = std::make_shared<std::atomic<int>>(0);
    std::vector<std::promise<void>> finished(kJobs);
    HeldWorkers held;
    for (auto& f : finished)
        BackgroundWork::runWhenIdle([running, most, &f] {
            const int now = ++*running;
            int seen = most->load();
            while (now > seen && !most->compare_exchange_weak(seen, now)) {}
            // Long enough for another worker to start the next one, were that allowed.
            for (int i = 0; i < 1000; ++i) std::this_thread::yield();
            --*running;
            f.set_value();
        });
    held.release();
    for (auto& f : finished) f.get_future().wait();
    EXPECT_EQ(most->load(), 1);
}
