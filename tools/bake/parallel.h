// SPDX-License-Identifier: MIT
#pragma once
// A plain fork-join loop for the bake: runs fn(0..count-1) on up to `threads` threads. Each index
// writes only its own result slot, so the output order never depends on scheduling.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace pw::bake {

template <typename Fn>
void parallelFor(std::size_t count, int threads, Fn&& fn) {
    std::size_t workers = std::min<std::size_t>(count, std::size_t(std::max(threads, 1)));
    if (workers <= 1) {
        for (std::size_t i = 0; i < count; ++i) fn(i);
        return;
    }
    std::atomic<std::size_t> next{0};
    std::vector<std::jthread> pool;
    pool.reserve(workers);
    for (std::size_t w = 0; w < workers; ++w)
        pool.emplace_back([&] {
            for (std::size_t i; (i = next.fetch_add(1)) < count;) fn(i);
        });
}   // jthreads join here

} // namespace pw::bake
