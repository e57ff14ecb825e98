#pragma once
// Timed sequences as C++20 coroutines, so a routine reads like the steps it plays:
//
//   cc::Sequence BabyBath::ShowerDone() {
//       co_await cc::Wait(1.0f);            // game time, follows the time scale
//       Next();
//       co_await cc::WaitRealtime(1.5f);    // real time, unaffected by the time scale
//   }
//   ... StartSequence(ShowerDone());
//
// The scheduler owns every running sequence and destroys it, unresumed, when its component is removed,
// its object is deactivated or StopAllSequences() is called; a sequence never outlives what it refers to.
#include <coroutine>
#include <exception>
#include <utility>

#include "platform/time/seconds.h"

namespace cc {

class Sequence {
  public:
    struct promise_type {
        Ticks waitTicks = 0;
        TimeKind waitKind = TimeKind::Game;
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    /// Hands the coroutine over to its new owner (the scheduler).
    Handle Release() { return std::exchange(h_, {}); }

  private:
    explicit Sequence(Handle h) : h_(h) {}
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

/// Suspends a sequence for a duration of game or real time. A wait of 0 resumes in the next frame.
struct WaitAwaiter {
    Ticks ticks;
    TimeKind kind;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().waitTicks = ticks;
        h.promise().waitKind = kind;
    }
    void await_resume() const noexcept {}
};

/// Waits `seconds` of game time (scaled by the time scale).
inline WaitAwaiter Wait(float seconds) {
    return {Seconds(seconds).ToTicks(), TimeKind::Game};
}
/// Waits `seconds` of real time (unaffected by the time scale).
inline WaitAwaiter WaitRealtime(float seconds) {
    return {Seconds(seconds).ToTicks(), TimeKind::Real};
}
/// Resumes in the next frame.
inline WaitAwaiter NextFrame() {
    return {0, TimeKind::Game};
}

}  // namespace cc
