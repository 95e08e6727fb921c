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
    // Runs `job` on a worker thread, in the order jobs were given; it counts in the batch being
    // collected on this thread, if any.
    static void run(std::function<void()> job);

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
};

} // namespace engine
