#pragma once
// Work for a few worker threads (decoding pictures while a scene loads), and batches that count
// it: a scene load collects the jobs started while it is built and opens once they are done.
//
//   auto batch = std::make_shared<WorkBatch>();
//   { BackgroundWork::Collect into(batch); build(); }   // jobs started in build() join it
//   batch->fraction();   // 0..1, readable from any thread
//
// A job must own what it touches (it may outlive whoever started it) and never touch the scene.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

namespace engine {

class WorkBatch {
public:
    std::size_t total() const { return total_.load(); }
    std::size_t done() const { return done_.load(); }
    bool finished() const { return done() >= total(); }
    // Done over total; 1 for an empty batch.
    float fraction() const;
    // Blocks until every job of the batch has run.
    void wait();

private:
    friend class BackgroundWork;
    void added() { ++total_; }
    void finishedOne();

    std::atomic<std::size_t> total_{0};
    std::atomic<std::size_t> done_{0};
    std::mutex mutex_;
    std::condition_variable cv_;
};

class BackgroundWork {
public:
    // Runs `job` on a worker thread, in the order jobs were given (after those given to
    // runFirst); it counts in the batch being collected on this thread, if any.
    static void run(std::function<void()> job);
    // The same, ahead of every job waiting: its result is needed in this very frame.
    static void runFirst(std::function<void()> job);
    // Work done ahead in case it is wanted (a screen's pictures before it is opened): runs only
    // while no other job waits, one such job at a time, so the other workers stay free for
    // whatever comes (with a single worker it never runs); it joins no batch. Jobs of this kind
    // still waiting at exit are dropped.
    static void runWhenIdle(std::function<void()> job);

    // While a Defer lives, loaders on this thread leave for later what they would start now
    // (what a template loads waits until a copy of it needs it); deferring() tells them.
    class Defer {
    public:
        Defer();
        ~Defer();
        Defer(const Defer&) = delete;
        Defer& operator=(const Defer&) = delete;

    private:
        bool previous_;
    };
    static bool deferring();

    // While it lives, jobs run from this thread join `batch`.
    class Collect {
    public:
        explicit Collect(std::shared_ptr<WorkBatch> batch);
        ~Collect();
        Collect(const Collect&) = delete;
        Collect& operator=(const Collect&) = delete;

    private:
        std::shared_ptr<WorkBatch> previous_;
    };

private:
    static void start(std::function<void()> job, bool first);
};

} // namespace engine
