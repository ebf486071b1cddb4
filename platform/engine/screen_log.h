// SPDX-License-Identifier: MIT
#pragma once
// A line per screen change, written when its first frame has been drawn: how long the change
// took and how much memory the process holds then. Turned on with POMWICK_SCREEN_LOG=FILE (or
// "-" for stderr); bench/startup_bench.cpp and tools/measure_startup.sh read it.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace pw {

class ScreenManager;

/// Resident and peak resident memory of this process, in bytes (0 where the system does not say).
struct MemoryUse {
    std::uint64_t resident = 0, peak = 0;
};
MemoryUse currentMemoryUse();

/// Milliseconds on the monotonic clock, the one the measuring tools read too.
double monotonicMs();

class ScreenLog {
public:
    /// Reads POMWICK_SCREEN_LOG; without it every call does nothing.
    ScreenLog();
    ~ScreenLog();
    ScreenLog(const ScreenLog&) = delete;
    ScreenLog& operator=(const ScreenLog&) = delete;

    /// After a frame is drawn: logs the screen if it is new since the last frame.
    void frameDrawn(const ScreenManager& screens, std::uint64_t frame);

private:
    std::FILE* m_out = nullptr;
    bool m_owned = false;
    std::uint64_t m_logged = 0;   // activations already logged
    double m_start = 0;           // when the engine was made
};

} // namespace pw
