#pragma once
// Timed sequences: C++20 coroutines owned by a component.
//   Sequence blink() { while (true) { light.setActive(!light.activeSelf()); co_await waitSeconds(0.5f); } }
//   startSequence(blink());
// A sequence ends when its object is deactivated, its component destroyed, the scene reloaded, or
// stopAllSequences() is called. Awaiting another Sequence runs it to completion first.
#include "engine/core/coroutine.h"
#include <exception>
#include <functional>
#include <utility>

namespace sky {

class Component;

/// What a suspended sequence is waiting for.
enum class WaitKind { None, GameTime, RealTime, Frame, PhysicsStep, Until, Child };

class Sequence {
public:
    struct promise_type {
        Component* owner = nullptr;
        WaitKind wait = WaitKind::None;
        double until = 0.0;        // GameTime / RealTime deadline
        long long afterCount = 0;  // Frame / PhysicsStep: resume once the counter passes this
        std::function<bool()> condition;
        promise_type* parent = nullptr;  // resumed when this child finishes
        bool running = false;            // inside resume(): a stop only marks it cancelled
        bool cancelled = false;

        Sequence get_return_object() { return Sequence(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(co::coroutine_handle<promise_type> h) noexcept {
                if (auto* p = h.promise().parent) p->wait = WaitKind::None;  // wakes the parent
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) { reset(); h_ = std::exchange(o.h_, {}); }
        return *this;
    }
    ~Sequence() { reset(); }

    /// Gives up ownership of the coroutine (the scheduler takes it).
    Handle release() { return std::exchange(h_, {}); }
    explicit operator bool() const { return static_cast<bool>(h_); }

    /// Awaiting a sequence runs it as a child; the parent resumes when it finishes.
    bool await_ready() const noexcept { return !h_; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    void reset() { if (h_) h_.destroy(); h_ = {}; }
    Handle h_;
};

/// Awaitable: suspends until a condition holds (set by the wait helpers below).
struct Wait {
    WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits `s` seconds of game time (frozen while the time scale is 0).
inline Wait waitSeconds(float s) { return {WaitKind::GameTime, s, {}}; }
/// Waits `s` seconds of real time, ignoring the time scale.
inline Wait waitRealSeconds(float s) { return {WaitKind::RealTime, s, {}}; }
/// Resumes in the next frame's sequence phase.
inline Wait nextFrame() { return {WaitKind::Frame, 0.0, {}}; }
/// Resumes after the next physics step.
inline Wait nextPhysicsStep() { return {WaitKind::PhysicsStep, 0.0, {}}; }
/// Resumes in the first frame's sequence phase where `pred()` is true.
inline Wait waitUntil(std::function<bool()> pred) { return {WaitKind::Until, 0.0, std::move(pred)}; }

}  // namespace sky
