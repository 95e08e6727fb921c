/*
 * Runs jobs on a small pool with two queues, one for ordinary jobs and one for idle jobs, which
 * run only when the first is empty. Starting an ordinary job counts it in the batch its thread is
 * collecting, and the wrapper around the job reports to that batch when it ends, even by an
 * exception. Collect and Defer set thread-local state for their lifetime and put back what was
 * there, so they nest.
 */
#include "engine/core/BackgroundWork.h"

#include <algorithm>
#include <deque>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Per thread: a job that starts further jobs from a worker does not add them to the batch it
// belongs to.
thread_local std::shared_ptr<WorkBatch> collecting;
thread_local bool deferred = false;

// A few threads: a tablet has few cores and the main thread needs one of them.
class Workers {
public:
    // One core is left free, with at least one worker and at most four: 8 cores give 4 workers, 3
    // give 2, and an unknown count, reported as 0, gives 1.
    Workers() : count_(std::min(std::max(2u, std::thread::hardware_concurrency()) - 1, 4u)) {
        for (unsigned i = 0; i < count_; ++i) threads_.emplace_back([this] { serve(); });
    }
    ~Workers() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        cv_.notify_all();
        // Joining waits for the ordinary jobs still queued, as serve() returns only once that
        // queue is empty.
        for (auto& t : threads_) t.join();
    }
    void add(std::function<void()> job, bool first) {
        {
            std::lock_guard lock(mutex_);
            if (first)
                jobs_.push_front(std::move(job));
            else
                jobs_.push_back(std::move(job));
        }
        cv_.notify_one();
    }
    void addIdle(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            idleJobs_.push_back(std::move(job));
        }
        cv_.notify_one();
    }

private:
    // With a single worker, work ahead would hold up whatever comes next: it never runs.
    bool idleJobCanRun() const { return count_ > 1 && !stopping_ && !idleRunning_ && !idleJobs_.empty(); }

    void serve() {
        while (true) {
            std::function<void()> job;
            bool idle = false;
            {
                std::unique_lock lock(mutex_);
                cv_.wait(lock, [&] { return stopping_ || !jobs_.empty() || idleJobCanRun(); });
                // Jobs left at exit still run: each one ends a batch's wait.
                if (!jobs_.empty()) {
                    job = std::move(jobs_.front());
                    jobs_.pop_front();
                } else if (idleJobCanRun()) {
                    job = std::move(idleJobs_.front());
                    idleJobs_.pop_front();
                    // Claimed under the same lock that took the job, so no second worker can start
                    // an idle job meanwhile.
                    idleRunning_ = idle = true;
                } else {
                    // Only stopping_ with no ordinary job left leads here.
                    return;
                }
            }
            try {
                job();
            } catch (...) {
                // Whoever wanted its result finds it missing.
            }
            if (idle) {
                {
                    std::lock_guard lock(mutex_);
                    idleRunning_ = false;
                }
                // The end of one idle job may be what allows the next, so a sleeping worker is
                // told to look again.
                cv_.notify_one();
            }
        }
    }

    const unsigned count_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> jobs_;
    std::deque<std::function<void()>> idleJobs_;
    bool idleRunning_ = false;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

Workers& workers() {
    // The threads start with the first job given and are joined at exit.
    static Workers pool;
    return pool;
}

} // namespace

float WorkBatch::fraction() const {
    const std::size_t all = total();
    // The two counts are read apart: if total is read as 3 and a fourth job is added and finished
    // before done is read, 4 / 3 is cut to 1.
    return all == 0 ? 1.0f : std::min(1.0f, static_cast<float>(done()) / static_cast<float>(all));
}

void WorkBatch::wait() {
    std::unique_lock lock(mutex_);
    // An empty batch returns at once. Jobs added during the wait extend it if they are counted
    // before it sees the batch finished.
    cv_.wait(lock, [&] { return finished(); });
}

void WorkBatch::finishedOne() {
    {
        // The lock keeps the count from changing between a waiter's check and its sleep, where the
        // notification would be missed.
        std::lock_guard lock(mutex_);
        ++done_;
    }
    cv_.notify_all();
}

void BackgroundWork::start(std::function<void()> job, bool first) {
    std::shared_ptr<WorkBatch> batch = collecting;
    // Counted before it is queued; otherwise a quick worker could finish it first and the batch
    // would look complete too early.
    if (batch) batch->added();
    // The wrapper shares ownership of the batch, which therefore outlives its last job's report.
    auto counted = [job = std::move(job), batch = std::move(batch)] {
        try {
            job();
        } catch (...) {
            // The job's owner finds its result missing; the batch must still come to an end.
        }
        if (batch) batch->finishedOne();
    };
    workers().add(std::move(counted), first);
}

void BackgroundWork::run(std::function<void()> job) { start(std::move(job), false); }

void BackgroundWork::runFirst(std::function<void()> job) { start(std::move(job), true); }

void BackgroundWork::runWhenIdle(std::function<void()> job) { workers().addIdle(std::move(job)); }

BackgroundWork::Collect::Collect(std::shared_ptr<WorkBatch> batch) : previous_(std::exchange(collecting, std::move(batch))) {}

BackgroundWork::Collect::~Collect() { collecting = std::move(previous_); }

BackgroundWork::Defer::Defer() : previous_(std::exchange(deferred, true)) {}

BackgroundWork::Defer::~Defer() { deferred = previous_; }

bool BackgroundWork::deferring() { return deferred; }

} // namespace engine
