// SPDX-License-Identifier: MIT
#pragma once
// How long the benchmarks run. POMWICK_BENCH_SMOKE (set by CTest's smoke run) makes every one
// run a single short pass, so a benchmark that can no longer set up its work fails the tests
// instead of being found broken when someone next measures.

#include <cstdlib>

namespace pwbench {

inline bool smokeRun() {
    static const bool on = std::getenv("POMWICK_BENCH_SMOKE") != nullptr;
    return on;
}
/// A benchmark's fixed iteration count; one in a smoke run.
inline int iterations(int n) { return smokeRun() ? 1 : n; }
/// A benchmark's own minimum time in seconds; next to nothing in a smoke run.
inline double minTime(double seconds) { return smokeRun() ? 0.001 : seconds; }

} // namespace pwbench
