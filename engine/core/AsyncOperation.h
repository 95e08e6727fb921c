#pragma once
// A background operation that a timed sequence can wait for (a web request, a scene load).
// Polled on the main thread; never blocks it.
#include <memory>

namespace engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool isDone() const = 0;
    virtual float progress() const { return isDone() ? 1.0f : 0.0f; }
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

} // namespace engine
