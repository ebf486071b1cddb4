// SPDX-License-Identifier: MIT
#include "platform/base/allocator.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pw {

void limitAllocatorHeaps() {
#if defined(__GLIBC__)
    if (std::getenv("MALLOC_ARENA_MAX")) return;   // the player's or a measurement's own choice
    mallopt(M_ARENA_MAX, 2);
#endif
}

} // namespace pw
