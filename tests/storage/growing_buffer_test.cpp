// SPDX-License-Identifier: MIT
#include "storage/growing_buffer.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Capacity after a sequence of writes of the given sizes: 256 at first, then max(2x, needed).
TEST(GrowingBufferTest, GrowsLikeDotNetMemoryStream) {
    // Tracing {256, 600}: the first write gives 256, the second needs 856, more than the doubled
    // 512, so the capacity is 856. With {200, 57} the need is 257 and doubling wins with 512.
    struct Case {
        std::vector<size_t> writes;
        size_t capacity;
    };
    const Case cases[] = {
        {{}, 0},
        {{1}, 256},
        {{256}, 256},
        {{257}, 257},
        {{200, 56}, 256},
        {{200, 57}, 512},
        {{300, 1}, 600},
        {{256, 600}, 856},
        {{256, 256, 1}, 1024},
        {{1, 1000}, 1001},
    };
    for (const auto& c : cases) {
        GrowingBuffer b;
        size_t total = 0;
        for (size_t n : c.writes) {
            // The filler is non-zero so that written bytes cannot pass for the zeroed tail checked
            // below.
            b.WriteBytes(std::vector<uint8_t>(n, 0xAB));
            total += n;
        }
        EXPECT_EQ(b.Capacity(), c.capacity) << c.writes.size() << " writes, " << total << " bytes";
        EXPECT_EQ(b.Length(), total);
        EXPECT_EQ(b.Whole().size(), c.capacity);
        // Whole() spans the full capacity, so everything after the written bytes must be zero.
        // With no writes the range is empty and the check holds.
        EXPECT_TRUE(std::all_of(b.Whole().begin() + static_cast<long>(total), b.Whole().end(), [](uint8_t x) { return x == 0; }));
    }
}

TEST(GrowingBufferTest, WritesIntegersLittleEndian) {
    GrowingBuffer b;
    b.WriteByte(0x0B);
    // In two's complement -2 is 0xFFFFFFFE, so FE comes first, directly after the single byte with
    // no alignment padding.
    b.WriteInt32(-2);
    b.WriteInt32(0x01020304);
    std::vector<uint8_t> written(b.Written().begin(), b.Written().end());
    EXPECT_EQ(written, (std::vector<uint8_t>{0x0B, 0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01}));
    EXPECT_EQ(b.Capacity(), 256u);
}

} // namespace
