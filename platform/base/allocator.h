// SPDX-License-Identifier: MIT
#pragma once
// The process's memory allocator, set up for a game that plays for hours.

namespace pw {

/// Pictures are decoded on worker threads, and glibc gives every thread that allocates a heap of
/// its own; freed pictures then leave scattered free pages in many heaps that trimming cannot give
/// back, and resident memory creeps up over long play while live memory stays flat. Two heaps
/// are enough for the main thread and the workers. Call before any worker thread starts; changes
/// nothing where the allocator is not glibc's, or when MALLOC_ARENA_MAX is set.
void limitAllocatorHeaps();

} // namespace pw
