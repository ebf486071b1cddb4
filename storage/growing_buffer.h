// SPDX-License-Identifier: MIT
#pragma once
// The in-memory stream a record is serialised into. It grows the way .NET's MemoryStream does
// (256 bytes on the first write, then to twice its size or to the needed size if larger), because
// the stored text covers the whole buffer: the message followed by zero bytes up to capacity.

#include <cstdint>
#include <span>
#include <vector>

class GrowingBuffer {
public:
    void WriteByte(uint8_t b);
    void WriteInt32(int32_t v); // little-endian
    void WriteBytes(std::span<const uint8_t> bytes);

    /// The bytes written so far.
    std::span<const uint8_t> Written() const { return {m_bytes.data(), m_length}; }
    /// The whole buffer: the written bytes, then zeros up to the capacity.
    std::span<const uint8_t> Whole() const { return m_bytes; }
    size_t Length() const { return m_length; }
    size_t Capacity() const { return m_bytes.size(); }

private:
    void Reserve(size_t needed);

    std::vector<uint8_t> m_bytes; // size() is the capacity; the tail stays zero
    size_t m_length = 0;
};
