// SPDX-License-Identifier: MIT
#pragma once
// Reads any [MS-NRBF] message from untrusted bytes. Every length, count, id and reference is
// checked against the bytes that are there; anything truncated, oversized, cyclic or ill-typed is
// an error naming the offset and the cause. Bytes after MessageEnd are ignored.

#include <cstdint>
#include <span>

#include "platform/base/result.h"
#include "storage/nrbf_message.h"

struct NrbfLimits {
    // Members and array elements of the whole message; each string, object, array and library
    // counts as the values its node weighs in memory, so the limit bounds what a message takes.
    size_t maxValues = 1u << 20;
    int maxDepth = 64;           // objects and arrays nested inline in one another
};

pw::Result<NrbfMessage> ReadNrbf(std::span<const uint8_t> bytes, const NrbfLimits& limits = {});
