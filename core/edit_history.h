// SPDX-License-Identifier: MIT
#pragma once
// Undo and redo for an editor, as whole snapshots of what the editor keeps: the editor records
// its state after every change the player makes, and undo or redo hands back the state to show.
// A snapshot is small (a dressed figure, a scene of placed objects), so copying whole states is
// cheaper to get right than a list of inverse operations, and a step can never half-apply.

#include <concepts>
#include <cstddef>
#include <deque>
#include <optional>
#include <utility>

template <std::copyable State>
class EditHistory {
public:
    /// Steps kept behind the present; older ones are forgotten first.
    static constexpr std::size_t kDefaultDepth = 200;

    explicit EditHistory(std::size_t depth = kDefaultDepth) : m_depth(depth < 1 ? 1 : depth) {}

    /// Starts a new history at `present` (the editor opened, or its screen shown again): nothing
    /// to undo or redo.
    void Begin(State present) {
        m_states.clear();
        m_states.push_back(std::move(present));
        m_at = 0;
    }
    /// Forgets everything (the screen is left); Record does nothing until the next Begin.
    void End() {
        m_states.clear();
        m_at = 0;
    }
    bool Begun() const { return !m_states.empty(); }

    /// The state after a change: one step to undo, and what could be redone is dropped. A state
    /// equal to the present is no step (a tap that changed nothing). False when nothing was kept.
    bool Record(State now) {
        if (m_states.empty()) return false;
        if constexpr (std::equality_comparable<State>) {
            if (now == m_states[m_at]) return false;
        }
        m_states.erase(m_states.begin() + std::ptrdiff_t(m_at) + 1, m_states.end());
        m_states.push_back(std::move(now));
        if (m_states.size() > m_depth + 1) m_states.pop_front();
        m_at = m_states.size() - 1;
        return true;
    }

    bool CanUndo() const { return !m_states.empty() && m_at > 0; }
    bool CanRedo() const { return !m_states.empty() && m_at + 1 < m_states.size(); }
    /// Steps that can be undone now.
    std::size_t UndoCount() const { return m_states.empty() ? 0 : m_at; }

    /// One step back: the state to show, or nothing when there is none.
    std::optional<State> Undo() {
        if (!CanUndo()) return std::nullopt;
        return m_states[--m_at];
    }
    /// One step forward again after an undo.
    std::optional<State> Redo() {
        if (!CanRedo()) return std::nullopt;
        return m_states[++m_at];
    }
    /// The state the history stands at (what the editor shows), if begun.
    const State* Present() const { return m_states.empty() ? nullptr : &m_states[m_at]; }

private:
    std::deque<State> m_states;   // oldest first; m_at is the present
    std::size_t m_at = 0;
    std::size_t m_depth;
};
