#pragma once
// The outcome of an engine call that can fail for a reason worth a log line: a value, or the
// reason in words. Fallible calls return it instead of a bool with a string out-parameter.
//
//   Result<std::unique_ptr<Scene>> build(...) { if (!ok) return Failure{"no scene named \"x\""}; ... }
//   auto scene = build(name);
//   if (!scene) Log::error(scene.error());
//
// Result<> (void) carries only success or the reason. Reading the value of a failure, or the
// error of a success, throws std::logic_error: a programming fault, caught by the frame's guard.
//
// Inside a function that returns a Result, a failure passes up in one line:
//
//   MEADOW_TRY(checkHeader(file));                    // a Result<>: returns its failure
//   MEADOW_TRY_VALUE(image, decode(file));            // a Result<T>: `image` is the T, or returns
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace engine {

// Why a call failed; converts to any Result.
struct Failure {
    std::string reason;
};

template <typename T = void>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        if (!ok()) throw std::logic_error("value of a failed result: " + error());
        return std::get<0>(state_);
    }
    const T& value() const& {
        if (!ok()) throw std::logic_error("value of a failed result: " + error());
        return std::get<0>(state_);
    }
    T&& value() && {
        if (!ok()) throw std::logic_error("value of a failed result: " + error());
        return std::get<0>(std::move(state_));
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const std::string& error() const {
        if (ok()) throw std::logic_error("error of a successful result");
        return std::get<1>(state_).reason;
    }
    // The failure again, to return from a caller that fails for the same reason.
    Failure failure() const { return Failure{error()}; }

private:
    std::variant<T, Failure> state_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failure_(std::move(failure)) {}

    bool ok() const { return !failure_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const {
        if (ok()) throw std::logic_error("error of a successful result");
        return failure_->reason;
    }
    Failure failure() const { return Failure{error()}; }

private:
    std::optional<Failure> failure_;
};

} // namespace engine

// Evaluates a fallible call; on a failure the enclosing function returns it.
#define MEADOW_TRY(call)                                                                         \
    do {                                                                                         \
        if (auto meadowTried_ = (call); !meadowTried_) return meadowTried_.failure();            \
    } while (false)

// Declares `name` holding the value of a fallible call; on a failure the enclosing function
// returns it.
#define MEADOW_TRY_VALUE(name, call)                                                             \
    auto name##Tried_ = (call);                                                                  \
    if (!name##Tried_) return name##Tried_.failure();                                            \
    auto name = std::move(name##Tried_).value()
