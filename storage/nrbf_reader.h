#pragma once
// Reads any [MS-NRBF] message from untrusted bytes. Every length, count, id and reference is
// checked against the bytes that are there; anything truncated, oversized, cyclic or ill-typed is
// an error naming the offset and the cause. Bytes after MessageEnd are ignored.

#include <cstdint>
#include <span>

#include "platform/base/result.h"
#include "storage/nrbf_message.h"

struct NrbfLimits {
    size_t maxValues = 1u << 20; // members and array elements of the whole message
    int maxDepth = 64;           // objects and arrays nested inline in one another
};

pw::Result<NrbfMessage> ReadNrbf(std::span<const uint8_t> bytes, const NrbfLimits& limits = {});
