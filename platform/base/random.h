// SPDX-License-Identifier: MIT
#pragma once
// The engine's one source of chance. Headless runs seed it with a fixed number, so every run of
// a script sees the same draws; a window seeds it from the system.

#include <cstdint>
#include <random>

namespace pw {

class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed) : m_gen(seed) {}
    /// A seed from the system's entropy source, for runs that should differ.
    static std::uint64_t systemSeed() {
        std::random_device rd;
        return (std::uint64_t(rd()) << 32) ^ rd();
    }
    /// A whole number in [0, n); 0 when n <= 0.
    int below(int n) {
        if (n <= 0) return 0;
        return int(std::uniform_int_distribution<std::uint64_t>(0, std::uint64_t(n) - 1)(m_gen));
    }

private:
    std::mt19937_64 m_gen;
};

} // namespace pw
