// Staged routines: C++20 coroutines that run on the main thread in steps. A routine waits with
//   co_await WaitNextFrame{};  co_await WaitEndOfFrame{};  co_await WaitSeconds{0.5};
// Its first step runs at once when it is started; it stops early when its object is destroyed.
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "Toolchain.h"

namespace quillory {

class Component;

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double seconds = 0.0; // for WaitKind::Seconds: how long, in seconds of game time

        Routine get_return_object() {
            return Routine{coro::coroutine_handle<promise_type>::from_promise(*this)};
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    // Runs the next step; afterwards Wait() says what it waits for.
    void Step() {
        if (!Done()) {
            handle_.promise().wait = WaitKind::None;
            handle_.resume();
        }
    }
    WaitKind Wait() const { return Done() ? WaitKind::None : handle_.promise().wait; }
    double WaitSecondsValue() const { return handle_.promise().seconds; }

private:
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_{};
};

namespace detail {
template <WaitKind Kind> struct WaitFor {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        handle.promise().wait = Kind;
        handle.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};
} // namespace detail

using WaitNextFrame = detail::WaitFor<WaitKind::NextFrame>;
using WaitEndOfFrame = detail::WaitFor<WaitKind::EndOfFrame>;
struct WaitSeconds : detail::WaitFor<WaitKind::Seconds> {
    explicit WaitSeconds(double s) : detail::WaitFor<WaitKind::Seconds>{s} {}
};

class RoutineRunner {
public:
    virtual ~RoutineRunner() = default;

    // Runs the routine's first step now, then resumes it as it asks, while owner's object lives.
    virtual void Start(Component& owner, Routine routine) = 0;
    // After the given seconds of game time, calls owner.OnNamedCall(name) (if owner still lives).
    virtual void CallLater(Component& owner, std::string name, double seconds) = 0;

protected:
    // Copied or moved only as a whole implementation, never sliced through the interface.
    RoutineRunner() = default;
    RoutineRunner(const RoutineRunner&) = default;
    RoutineRunner& operator=(const RoutineRunner&) = default;
    RoutineRunner(RoutineRunner&&) = default;
    RoutineRunner& operator=(RoutineRunner&&) = default;
};

} // namespace quillory
