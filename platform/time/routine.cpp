#include "platform/time/routine.h"

#include <algorithm>

namespace pw {

std::uint64_t RoutineRunner::start(const void* owner, Routine routine, std::uint64_t frame) {
    if (routine.done()) return 0;
    std::uint64_t id = m_nextId++;
    m_entries.push_back(Entry{id, owner, std::move(routine)});
    resume(m_entries.back(), frame);
    if (m_entries.back().routine.done()) {
        m_entries.pop_back();
        return 0;
    }
    return id;
}

void RoutineRunner::resume(Entry& e, std::uint64_t frame) {
    auto h = e.routine.handle();
    h.promise().wait = Routine::Wait::None;
    h.resume();
    if (!h.done()) h.promise().readyFrame = frame;
}

void RoutineRunner::stop(std::uint64_t id) {
    for (auto& e : m_entries) {
        if (e.id == id) e.routine = Routine{};
    }
}

void RoutineRunner::cancel(const void* owner) {
    for (auto& e : m_entries) {
        if (e.owner == owner) e.routine = Routine{};
    }
}

bool RoutineRunner::running(std::uint64_t id) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.id == id && !e.routine.done(); });
}

void RoutineRunner::tick(const FrameTime& t, Phase phase) {
    // Walk only the routines that existed when the pass began; resuming one may start others.
    const std::size_t n = m_entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = m_entries[i];
        if (e.routine.done()) continue;
        auto& p = e.routine.handle().promise();
        bool ready = false;
        if (phase == Phase::EndOfFrame) {
            ready = p.wait == Routine::Wait::EndOfFrame;
        } else if (p.readyFrame < t.frame) {
            switch (p.wait) {
            case Routine::Wait::NextFrame: ready = true; break;
            case Routine::Wait::GameSeconds:
                p.remaining -= t.gameDelta;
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
        if (ready) resume(m_entries[i], t.frame);
    }
    std::erase_if(m_entries, [](const Entry& e) { return e.routine.done(); });
}

} // namespace pw
