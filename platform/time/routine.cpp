// SPDX-License-Identifier: MIT
#include "platform/time/routine.h"

#include <algorithm>
#include <limits>

namespace pw {

// Runs coroutines step by step: starting one resumes it to its first wait, and each tick then
// resumes those whose wait is over. Stopping only marks an entry while m_running is above zero;
// the sweep that follows the outermost step or pass erases it. A routine that finishes within its
// first step returns id 0.
std::uint64_t RoutineRunner::start(const void* owner, Routine routine, std::uint64_t frame) {
    if (routine.done()) return 0;
    std::uint64_t id = m_nextId++;
    m_entries.push_back(Entry{id, owner, std::move(routine)});
    std::size_t index = m_entries.size() - 1;
    resume(index, frame);
    // Read before the sweep, which may erase this entry or shift others into its index.
    bool live = m_entries[index].live();
    sweep();
    return live ? id : 0;
}

void RoutineRunner::resume(std::size_t index, std::uint64_t frame) {
    // The entry may move while the step runs (a nested start grows the list); the handle does not.
    auto h = m_entries[index].routine.handle();
    h.promise().wait = Routine::Wait::None;
    ++m_running;
    h.resume();
    --m_running;
    // Stamped after the step, so an update pass of the same frame passes over the new wait.
    if (!h.done()) h.promise().readyFrame = frame;
}

void RoutineRunner::end(Entry& e) {
    e.cancelled = true;
    if (m_running == 0) e.routine = Routine{};
}

void RoutineRunner::sweep() {
    if (m_running == 0) std::erase_if(m_entries, [](const Entry& e) { return !e.live(); });
}

void RoutineRunner::stop(std::uint64_t id) {
    for (auto& e : m_entries) {
        if (e.id == id) end(e);
    }
    sweep();
}

void RoutineRunner::cancel(const void* owner) {
    for (auto& e : m_entries) {
        if (e.owner == owner) end(e);
    }
    sweep();
}

bool RoutineRunner::running(std::uint64_t id) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.id == id && e.live(); });
}

double RoutineRunner::secondsToNextWake(float gameRate) const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const Entry& e : m_entries) {
        if (!e.live()) continue;
        const auto& p = e.routine.handle().promise();
        switch (p.wait) {
        case Routine::Wait::GameSeconds:
            // Converts game to real seconds: 3 left at rate 2 wakes in 1.5. At rate 0 the wait
            // sets no wake time.
            if (gameRate > 0) soonest = std::min(soonest, std::max(0.0, double(p.remaining) / gameRate));
            break;
        case Routine::Wait::RealSeconds: soonest = std::min(soonest, std::max(0.0, double(p.remaining))); break;
        case Routine::Wait::EndOfFrame: break;
        default: return 0;
        }
    }
    return soonest;
}

void RoutineRunner::tick(const FrameTime& t, Phase phase) {
    // Walk only the routines that existed when the pass began; resuming one may start others.
    // The whole pass counts as running: a wait's predicate may stop routines too.
    ++m_running;
    const std::size_t n = m_entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = m_entries[i];
        if (!e.live()) continue;
        auto& p = e.routine.handle().promise();
        bool ready = false;
        if (phase == Phase::EndOfFrame) {
            // Ignores readyFrame, so a routine that began this wait during the current frame still
            // resumes at its end.
            ready = p.wait == Routine::Wait::EndOfFrame;
        } else if (p.readyFrame < t.frame) {
            switch (p.wait) {
            case Routine::Wait::NextFrame: ready = true; break;
            case Routine::Wait::GameSeconds:
                p.remaining -= t.gameDelta;
                // The small tolerance keeps a rounding residue from costing one more frame.
                ready = p.remaining <= 1e-6f;
                break;
            case Routine::Wait::RealSeconds:
                p.remaining -= t.realDelta;
                ready = p.remaining <= 1e-6f;
                break;
            case Routine::Wait::Until: ready = !p.until || p.until(); break;
            default: break;
            }
        }
        // Looks the entry up again because the predicate may have stopped it, or started a routine
        // and so moved the list, leaving `e` dangling.
        if (ready && m_entries[i].live()) resume(i, t.frame);
    }
    // Must drop before the sweep, which does nothing while the count is above zero.
    --m_running;
    sweep();
}

} // namespace pw
