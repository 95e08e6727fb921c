/*
 * Each constructor wraps its work in a shared Result and queues a job for it. hurry(), which
 * wait() calls first, may queue a second job for the same Result, and an atomic claim lets just
 * one of the two do the work. The outcome passes to the asking thread under the Result's mutex,
 * and the condition variable wakes whoever waits.
 */
#include "engine/media/BackgroundTextureDecode.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>

#include "engine/core/BackgroundWork.h"

namespace engine {

// The work is queued once, and again when hurried: whichever job comes first does it.
struct BackgroundTextureDecode::Result {
    explicit Result(std::function<std::shared_ptr<Texture>()> work) : make(std::move(work)) {}

    std::function<std::shared_ptr<Texture>()> make;  // only the job that claimed it touches it
    std::atomic<bool> claimed{false};
    std::atomic<bool> hurried{false};
    mutable std::mutex mutex;
    mutable std::condition_variable cv;
    bool done = false;
    std::shared_ptr<Texture> texture;

    void runOnce() {
        // exchange gives the old value, so of two jobs one sees false and goes on; the other
        // returns at once, without waiting for the work to end.
        if (claimed.exchange(true)) return;
        std::shared_ptr<Texture> made;
        try {
            // Taking the function out first frees what it captured, such as a written picture,
            // when this statement ends instead of with the Result.
            made = std::exchange(make, nullptr)();
        } catch (...) {
            // Out of memory or the like: the picture is as good as damaged; the waiter must still wake.
        }
        {
            // Texture and flag change under one lock, so whoever sees done also sees the texture.
            std::lock_guard lock(mutex);
            texture = std::move(made);
            done = true;
        }
        cv.notify_all();
    }
};

void BackgroundTextureDecode::queue(const std::shared_ptr<Result>& result, Priority priority) {
    auto job = [result] { result->runOnce(); };
    if (priority == Priority::WhenIdle)
        BackgroundWork::runWhenIdle(std::move(job));
    else
        BackgroundWork::run(std::move(job));
}

BackgroundTextureDecode::BackgroundTextureDecode(std::filesystem::path file, double scale, Priority priority)
    : result_(std::make_shared<Result>([file = std::move(file), scale] { return Texture::fromPngFileAtScale(file, scale); })) {
    queue(result_, priority);
}

BackgroundTextureDecode::BackgroundTextureDecode(std::shared_ptr<const Image> written, std::filesystem::path file,
                                                 double scale, Priority priority)
    : result_(std::make_shared<Result>([written = std::move(written), file = std::move(file), scale] {
          return written ? Texture::fromWrittenPicture(*written, file, scale) : nullptr;
      })) {
    queue(result_, priority);
}

BackgroundTextureDecode::BackgroundTextureDecode(std::function<std::shared_ptr<Texture>()> make, Priority priority)
    : result_(std::make_shared<Result>(std::move(make))) {
    queue(result_, priority);
}

bool BackgroundTextureDecode::ready() const {
    std::lock_guard lock(result_->mutex);
    return result_->done;
}

void BackgroundTextureDecode::hurry() const {
    // Only the first hurry queues a job. If the work is claimed just after this check, the extra
    // job finds that in runOnce() and does nothing.
    if (result_->claimed.load() || result_->hurried.exchange(true)) return;
    BackgroundWork::runFirst([result = result_] { result->runOnce(); });
}

void BackgroundTextureDecode::wait() const {
    hurry();
    std::unique_lock lock(result_->mutex);
    result_->cv.wait(lock, [&] { return result_->done; });
}

std::shared_ptr<Texture> BackgroundTextureDecode::texture() const {
    std::lock_guard lock(result_->mutex);
    return result_->done ? result_->texture : nullptr;
}

} // namespace engine
