// SPDX-License-Identifier: MIT
#include "platform/engine/screen_log.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "platform/screen/screen_manager.h"

namespace pw {

// Writes one line of timings and memory use when a frame is drawn after the screen manager's
// change count has moved. The constructor picks the stream from the environment and notes the
// start time; frameDrawn then compares counts before it reads the clock and the process status.
double monotonicMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

MemoryUse currentMemoryUse() {
    MemoryUse m;
    std::ifstream in("/proc/self/status");
    std::string line;
    auto kib = [](std::string_view rest) {
        std::uint64_t v = 0;
        // Skips all but digits, so padding and the unit drop out: "  1234 kB" gives 1234 * 1024 =
        // 1263616 bytes.
        for (char c : rest)
            if (c >= '0' && c <= '9') v = v * 10 + std::uint64_t(c - '0');
        return v * 1024;
    };
    // If the file cannot be opened the loop never runs and both values stay 0.
    while (std::getline(in, line)) {
        if (line.starts_with("VmRSS:")) m.resident = kib(std::string_view(line).substr(6));
        else if (line.starts_with("VmHWM:")) m.peak = kib(std::string_view(line).substr(6));
    }
    return m;
}

ScreenLog::ScreenLog() : m_start(monotonicMs()) {
    const char* target = std::getenv("POMWICK_SCREEN_LOG");
    if (!target || !*target) return;
    if (std::string_view(target) == "-") {
        m_out = stderr;
        return;
    }
    m_out = std::fopen(target, "a");
    // Only a file opened here is closed by the destructor, never stderr; a failed open leaves
    // m_out null and logging off.
    m_owned = m_out != nullptr;
}

ScreenLog::~ScreenLog() {
    if (m_owned) std::fclose(m_out);
}

void ScreenLog::frameDrawn(const ScreenManager& screens, std::uint64_t frame) {
    const ScreenChange& c = screens.lastChange();
    // Several changes before one drawn frame give a single line, for the latest.
    if (!m_out || c.count == m_logged) return;
    m_logged = c.count;
    const double now = monotonicMs();
    const MemoryUse mem = currentMemoryUse();
    // One line of key=value pairs; times in ms on the monotonic clock ("at" is absolute, so a
    // launcher can measure from the moment it started the process).
    std::fprintf(m_out,
                 "screen=%s frame=%llu at=%.1f since_engine=%.1f switch=%.1f build=%.1f to_frame=%.1f rss_mb=%.1f "
                 "peak_mb=%.1f\n",
                 screens.activeName().c_str(), static_cast<unsigned long long>(frame), now, now - m_start,
                 now - c.requested, c.built - c.activating, now - c.activating, mem.resident / 1048576.0,
                 mem.peak / 1048576.0);
    // Hands the line over at once, so a reader sees it while the game still runs.
    std::fflush(m_out);
}

} // namespace pw
