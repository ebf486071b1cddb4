// SPDX-License-Identifier: MIT
#include "storage/growing_buffer.h"

#include <algorithm>
#include <cstring>

// Appends bytes and integers at m_length, growing the zero-filled vector through Reserve before
// each write. A write of one byte into a full 256-byte buffer makes it 512.
void GrowingBuffer::Reserve(size_t needed) {
    if (needed <= m_bytes.size()) return;
    m_bytes.resize(std::max({needed, size_t{256}, m_bytes.size() * 2}), 0);
}

void GrowingBuffer::WriteByte(uint8_t b) {
    Reserve(m_length + 1);
    m_bytes[m_length++] = b;
}

void GrowingBuffer::WriteInt32(int32_t v) {
    Reserve(m_length + 4);
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) m_bytes[m_length++] = static_cast<uint8_t>(u >> (8 * i));
}

void GrowingBuffer::WriteBytes(std::span<const uint8_t> bytes) {
    // An empty write must not touch the capacity: a fresh buffer stays at 0 bytes.
    if (bytes.empty()) return;
    Reserve(m_length + bytes.size());
    std::memcpy(m_bytes.data() + m_length, bytes.data(), bytes.size());
    m_length += bytes.size();
}
