// SPDX-License-Identifier: MIT
#pragma once
// Step-wise routines as C++20 coroutines, advanced by the frame loop.
// A routine runs at once until its first wait; the RoutineRunner resumes it when the wait is over.
// Parameters are taken by value: references dangle after the first suspension.

#include <coroutine>
#include <exception>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/time/frame_time.h"

namespace pw {

/// Waits this many seconds of game time; stands still while the time scale is 0.
struct WaitSeconds { float seconds; };
/// Waits this many seconds of real time, whatever the time scale.
struct WaitRealSeconds { float seconds; };
/// Resumes in the next frame's update.
struct NextFrame {};
/// Resumes at the end of this frame, after it was drawn.
struct EndOfFrame {};
/// Resumes in the first frame update in which the predicate holds.
struct WaitUntil { std::function<bool()> predicate; };

class Routine {
public:
    enum class Wait { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Until };

    struct promise_type {
        Wait wait = Wait::None;
        float remaining = 0;
        std::uint64_t readyFrame = 0;   // the frame in which the wait started; never resume in it
        std::function<bool()> until;

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(WaitSeconds w) { wait = Wait::GameSeconds; remaining = w.seconds; return {}; }
        std::suspend_always await_transform(WaitRealSeconds w) { wait = Wait::RealSeconds; remaining = w.seconds; return {}; }
        std::suspend_always await_transform(NextFrame) { wait = Wait::NextFrame; return {}; }
        std::suspend_always await_transform(EndOfFrame) { wait = Wait::EndOfFrame; return {}; }
        std::suspend_always await_transform(WaitUntil w) { wait = Wait::Until; until = std::move(w.predicate); return {}; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { reset(); m_handle = std::exchange(o.m_handle, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool done() const { return !m_handle || m_handle.done(); }
    Handle handle() const { return m_handle; }

private:
    void reset() { if (m_handle) { m_handle.destroy(); m_handle = {}; } }
    Handle m_handle;
};

/// Runs routines for their owners; an owner's routines end when it calls cancel(owner).
/// A routine stopped while one is running (even by its own step) is only marked; its frame is
/// freed once no routine runs, so a step never loses the frame it runs in.
class RoutineRunner {
public:
    enum class Phase { Update, EndOfFrame };

    /// Starts a routine: it runs now until its first wait. Returns an id for stop().
    std::uint64_t start(const void* owner, Routine routine, std::uint64_t frame);
    void stop(std::uint64_t id);
    void cancel(const void* owner);
    bool running(std::uint64_t id) const;

    /// Resumes every routine whose wait is over. Routines started during the pass wait for the next one.
    void tick(const FrameTime& t, Phase phase);
    std::size_t count() const { return m_entries.size(); }
    /// Seconds of real time until a routine wants to run: 0 when one waits for the next frame
    /// or a condition (checked every frame), infinity when none waits at all. One waiting for
    /// the end of a frame runs at the end of whichever frame comes and asks for none. Game-time
    /// waits go at `gameRate` game seconds per real second; at 0 (game time stopped) never.
    double secondsToNextWake(float gameRate) const;

private:
    struct Entry {
        std::uint64_t id;
        const void* owner;
        Routine routine;
        bool cancelled = false;
        bool live() const { return !cancelled && !routine.done(); }
    };
    void resume(std::size_t index, std::uint64_t frame);
    void end(Entry& e);
    void sweep();
    std::vector<Entry> m_entries;
    std::uint64_t m_nextId = 1;
    int m_running = 0;   // routines being resumed right now (nested starts count)
};

} // namespace pw
