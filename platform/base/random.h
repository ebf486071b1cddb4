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
    /// Spelt out rather than std::uniform_int_distribution, whose way of scaling each standard library
    /// chooses for itself: a seed gives the same draws in every build (the browser's libc++ and the
    /// desktop's libstdc++ alike). Lemire's multiply-and-shift, with the rejection that keeps it unbiased.
    int below(int n) {
        if (n <= 0) return 0;
        const std::uint64_t range = std::uint64_t(n);
        __extension__ using Wide = unsigned __int128;
        Wide product = Wide(m_gen()) * range;
        if (std::uint64_t(product) < range) {
            const std::uint64_t threshold = (0 - range) % range;
            while (std::uint64_t(product) < threshold) product = Wide(m_gen()) * range;
        }
        return int(product >> 64);
    }

private:
    std::mt19937_64 m_gen;
};

} // namespace pw
