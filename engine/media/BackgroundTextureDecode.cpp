#include "engine/media/BackgroundTextureDecode.h"

#include <condition_variable>
#include <mutex>

#include "engine/core/BackgroundWork.h"

namespace engine {

struct BackgroundTextureDecode::Result {
    mutable std::mutex mutex;
    mutable std::condition_variable cv;
    bool done = false;
    std::shared_ptr<Texture> texture;
};

BackgroundTextureDecode::BackgroundTextureDecode(std::filesystem::path file, double scale)
    : result_(std::make_shared<Result>()) {
    BackgroundWork::run([result = result_, file = std::move(file), scale] {
        std::shared_ptr<Texture> texture;
        try {
            texture = Texture::fromPngFileAtScale(file, scale);
        } catch (...) {
            // Out of memory or the like: the picture is as good as damaged; the waiter must still wake.
        }
        {
            std::lock_guard lock(result->mutex);
            result->texture = std::move(texture);
            result->done = true;
        }
        result->cv.notify_all();
    });
}

bool BackgroundTextureDecode::ready() const {
    std::lock_guard lock(result_->mutex);
    return result_->done;
}

void BackgroundTextureDecode::wait() const {
    std::unique_lock lock(result_->mutex);
    result_->cv.wait(lock, [&] { return result_->done; });
}

std::shared_ptr<Texture> BackgroundTextureDecode::texture() const {
    std::lock_guard lock(result_->mutex);
    return result_->done ? result_->texture : nullptr;
}

} // namespace engine
