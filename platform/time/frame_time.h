// SPDX-License-Identifier: MIT
#pragma once
// The two clocks of a frame: game time (scaled, stops while a window pauses play) and real time.

#include <cstdint>

namespace pw {

struct FrameTime {
    float gameDelta = 0;      // seconds of game time in this frame (0 while the time scale is 0)
    float realDelta = 0;      // seconds of real time in this frame
    double gameTime = 0;      // game seconds since start
    double realTime = 0;      // real seconds since start
    std::uint64_t frame = 0;  // frame counter
};

enum class Clock { Game, Real };

/// Owns the time scale and turns real frame durations into FrameTime.
class FrameClock {
public:
    float timeScale() const { return m_timeScale; }
    void setTimeScale(float s) { m_timeScale = s < 0 ? 0 : s; }
    /// Stops game time whatever the scale, until released; the scale the game set stays as it
    /// was (a window over everything, such as the parental gate, uses it).
    void holdGameTime(bool on) { m_held = on; }
    bool gameTimeHeld() const { return m_held; }
    /// Stops game time while the application is in the background (window hidden); apart from
    /// the hold above, so the two never release each other.
    void setSuspended(bool on) { m_suspended = on; }
    bool suspended() const { return m_suspended; }

    /// Advances both clocks; long gaps (a stalled device) are clamped to `longest` seconds, a
    /// tenth of a second unless the loop slept on purpose while nothing moved (then the whole
    /// sleep counts, so timers come due on time).
    FrameTime advance(float realDelta, float longest = 0.1f) {
        if (realDelta > longest) realDelta = longest;
        if (realDelta < 0) realDelta = 0;
        m_now.realDelta = realDelta;
        m_now.gameDelta = m_held || m_suspended ? 0 : realDelta * m_timeScale;
        m_now.realTime += realDelta;
        m_now.gameTime += m_now.gameDelta;
        ++m_now.frame;
        return m_now;
    }
    const FrameTime& now() const { return m_now; }

private:
    float m_timeScale = 1;
    bool m_held = false;
    bool m_suspended = false;
    FrameTime m_now;
};

} // namespace pw
