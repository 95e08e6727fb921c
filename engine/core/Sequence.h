#pragma once
// Timed sequences: C++20 coroutines owned by the component that starts them.
//
//   engine::Sequence Loading::Carrega() {
//       co_await engine::waitSeconds(2.0f);
//       auto op = engine::Scenes::loadAsync(Cena);
//       co_await op;
//   }
//   startSequence(Carrega());
//
// A sequence runs at once until its first wait. Waits are for seconds of game time, one frame,
// the end of the frame, a condition, a background operation or another sequence. Every wait but
// the end of the frame resumes no earlier than the next frame. When the owner's object is
// deactivated or destroyed, the sequence never resumes and its frame is freed.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/AsyncOperation.h"

namespace engine {

class SequenceScheduler;
struct SequenceEntry;

enum class WaitKind { None, Seconds, Frame, EndOfFrame, Condition, Operation, Child };

struct WaitSeconds {
    float seconds;
};
struct WaitNextFrame {};
struct WaitEndOfFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};

inline WaitSeconds waitSeconds(float seconds) { return {seconds}; }
inline WaitNextFrame nextFrame() { return {}; }
inline WaitEndOfFrame endOfFrame() { return {}; }
inline WaitUntil waitUntil(std::function<bool()> condition) { return {std::move(condition)}; }
inline WaitUntil waitWhile(std::function<bool()> condition) {
    return {[c = std::move(condition)] { return !c(); }};
}

class [[nodiscard]] Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // What a suspended sequence waits for, read by the scheduler.
    struct Wait {
        WaitKind kind = WaitKind::None;
        double untilTime = 0;
        std::uint64_t frame = 0;
        std::function<bool()> condition;
        AsyncOperationPtr operation;
        std::uint64_t child = 0;
    };

    struct promise_type {
        SequenceEntry* entry = nullptr;
        Wait wait;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Awaiter {
            promise_type* promise;
            Wait wait;
            bool await_ready() const noexcept { return false; }
            void await_suspend(Handle) noexcept;
            void await_resume() const noexcept {}
        };
        struct ChildAwaiter {
            promise_type* promise;
            Handle child;
            bool await_ready() const noexcept { return false; }
            void await_suspend(Handle) noexcept;
            void await_resume() const noexcept {}
        };

        Awaiter await_transform(WaitSeconds w);
        Awaiter await_transform(WaitNextFrame);
        Awaiter await_transform(WaitEndOfFrame);
        Awaiter await_transform(WaitUntil w);
        Awaiter await_transform(AsyncOperationPtr op);
        template <typename Op>
            requires std::is_base_of_v<AsyncOperation, Op>
        Awaiter await_transform(std::shared_ptr<Op> op) {
            return await_transform(AsyncOperationPtr(std::move(op)));
        }
        ChildAwaiter await_transform(Sequence&& child);
    };

    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine frame over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Sequence(Handle h) : handle_(h) {}
    Handle handle_;
};

// Identifies a started sequence so it can be stopped; 0 means none.
using SequenceId = std::uint64_t;

} // namespace engine
