// SPDX-License-Identifier: MIT
#include "storage/nrbf_writer.h"

#include "platform/base/utf8.h"

#include <algorithm>
#include <cassert>

namespace {

// Serializes one root object into a growing buffer, front to back, without going back to patch
// earlier bytes. The constructor emits everything up to the member values, and the Write methods
// then append one value per declared member, in order. Arrays only reserve an id and join a queue
// at that point; Finish writes their records and hands the buffer over. The id counter and the
// table of strings already written are shared by members and arrays, so the order of calls decides
// the ids.
constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
// BinaryWriter hands strings to the stream in pieces of at most 256 bytes and BinaryFormatter
// copies primitive arrays in 4096-byte chunks; the buffer's growth depends on these write sizes.
constexpr size_t kStringChunk = 256;
constexpr size_t kArrayChunk = 4096;

void Put(GrowingBuffer& out, NrbfRecordType t) { out.WriteByte(static_cast<uint8_t>(t)); }

} // namespace

// Only a span of the member specs is kept, so the caller's array must stay alive until the last
// member is written.
NrbfWriter::NrbfWriter(std::string_view library, std::string_view className, std::span<const NrbfMemberSpec> members)
    : m_members(members) {
    Put(m_out, NrbfRecordType::SerializedStreamHeader);
    m_out.WriteInt32(kRootId);
    m_out.WriteInt32(-1); // no header objects
    m_out.WriteInt32(1);  // major version
    m_out.WriteInt32(0);  // minor version

    Put(m_out, NrbfRecordType::BinaryLibrary);
    m_out.WriteInt32(kLibraryId);
    WriteLengthPrefixed(library);
    // Ids 1 and 2 belong to the root and the library, so the first string or array gets 3.
    m_nextId = kLibraryId + 1;

    Put(m_out, NrbfRecordType::ClassWithMembersAndTypes);
    m_out.WriteInt32(kRootId);
    WriteLengthPrefixed(className);
    m_out.WriteInt32(static_cast<int32_t>(members.size()));
    // The record lists all names, then all types, then the extra type information. Merging these
    // loops would interleave the fields and make the record unreadable.
    for (const auto& m : members) WriteLengthPrefixed(m.name);
    for (const auto& m : members) m_out.WriteByte(static_cast<uint8_t>(m.type));
    for (const auto& m : members) {
        if (m.type == NrbfBinaryType::Primitive || m.type == NrbfBinaryType::PrimitiveArray)
            m_out.WriteByte(static_cast<uint8_t>(m.primitive));
        else
            assert(m.type == NrbfBinaryType::String || m.type == NrbfBinaryType::StringArray);
    }
    m_out.WriteInt32(kLibraryId);
}

// Moves the cursor that ties each Write call to its declared member. Primitive member values carry
// no type tag in the stream, so a value written for the wrong member would be misread, along with
// what follows it.
const NrbfMemberSpec& NrbfWriter::NextMember(NrbfBinaryType expected, NrbfPrimitiveType primitive) {
    assert(m_nextMember < m_members.size());
    const auto& m = m_members[m_nextMember++];
    assert(m.type == expected && m.primitive == primitive);
    (void)expected;
    (void)primitive;
    return m;
}

void NrbfWriter::WriteLengthPrefixed(std::string_view s) {
    // Whatever reached the record, it is written as valid UTF-8, so every reader can take it.
    std::string repaired;
    // s may now view repaired, which is declared outside the condition so that it lives until the
    // bytes are written. The length below must be taken after this step, since repair can change
    // it.
    if (!pw::isValidUtf8(s)) s = repaired = pw::toValidUtf8(s);
    auto n = static_cast<uint32_t>(s.size());
    // Writes seven bits per byte, lowest first, with the high bit set while more follow: 300
    // becomes 0xAC 0x02. An empty string is the single byte 0.
    while (n >= 0x80) {
        m_out.WriteByte(static_cast<uint8_t>(n | 0x80));
        n >>= 7;
    }
    m_out.WriteByte(static_cast<uint8_t>(n));
    auto bytes = std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    for (size_t i = 0; i < bytes.size(); i += kStringChunk)
        m_out.WriteBytes(bytes.subspan(i, std::min(kStringChunk, bytes.size() - i)));
}

void NrbfWriter::WriteStringObject(const std::string& s) {
    // The insert takes effect only for a new string, so one lookup both tests and registers it.
    // With m_nextId at 7, the first "a" is stored as object 7, and a later "a" becomes a reference
    // to 7.
    auto [it, isNew] = m_stringIds.try_emplace(s, m_nextId);
    if (!isNew) {
        Put(m_out, NrbfRecordType::MemberReference);
        m_out.WriteInt32(it->second);
        return;
    }
    ++m_nextId;
    Put(m_out, NrbfRecordType::BinaryObjectString);
    m_out.WriteInt32(it->second);
    WriteLengthPrefixed(s);
}

// Writes the pending run in its shortest form: 255 nulls fit the one-byte count, while 256 need
// the four-byte one. With nothing pending it writes nothing, so it can be called before every
// string.
void NrbfWriter::FlushNulls() {
    if (m_pendingNulls == 1) {
        Put(m_out, NrbfRecordType::ObjectNull);
    } else if (m_pendingNulls > 1 && m_pendingNulls < 256) {
        Put(m_out, NrbfRecordType::ObjectNullMultiple256);
        m_out.WriteByte(static_cast<uint8_t>(m_pendingNulls));
    } else if (m_pendingNulls >= 256) {
        Put(m_out, NrbfRecordType::ObjectNullMultiple);
        m_out.WriteInt32(static_cast<int32_t>(m_pendingNulls));
    }
    m_pendingNulls = 0;
}

void NrbfWriter::WriteString(const NullableString& value) {
    NextMember(NrbfBinaryType::String, NrbfPrimitiveType::None);
    // Null members are written one ObjectNull each; only array items are run-length coded.
    if (!value)
        Put(m_out, NrbfRecordType::ObjectNull);
    else
        WriteStringObject(*value);
}

void NrbfWriter::WriteInt32(int32_t value) {
    NextMember(NrbfBinaryType::Primitive, NrbfPrimitiveType::Int32);
    m_out.WriteInt32(value);
}

void NrbfWriter::WriteBool(bool value) {
    NextMember(NrbfBinaryType::Primitive, NrbfPrimitiveType::Boolean);
    m_out.WriteByte(value ? 1 : 0);
}

void NrbfWriter::WriteNull() {
    assert(m_nextMember < m_members.size() && m_members[m_nextMember].type != NrbfBinaryType::Primitive);
    ++m_nextMember;
    Put(m_out, NrbfRecordType::ObjectNull);
}

void NrbfWriter::WriteStringArray(const std::vector<NullableString>& values) {
    NextMember(NrbfBinaryType::StringArray, NrbfPrimitiveType::None);
    // The id is reserved here, ahead of any string inside the array, and the reference below must
    // carry the same number. The queue holds a pointer and not a copy.
    m_queue.emplace_back(m_nextId, &values);
    Put(m_out, NrbfRecordType::MemberReference);
    m_out.WriteInt32(m_nextId++);
}

void NrbfWriter::WriteInt32Array(std::span<const int32_t> values) {
    NextMember(NrbfBinaryType::PrimitiveArray, NrbfPrimitiveType::Int32);
    m_queue.emplace_back(m_nextId, values);
    Put(m_out, NrbfRecordType::MemberReference);
    m_out.WriteInt32(m_nextId++);
}

void NrbfWriter::WriteBoolArray(const std::vector<bool>& values) {
    NextMember(NrbfBinaryType::PrimitiveArray, NrbfPrimitiveType::Boolean);
    // std::vector<bool> packs its bits and cannot be viewed as a span of bool, so a pointer to the
    // vector is queued.
    m_queue.emplace_back(m_nextId, &values);
    Put(m_out, NrbfRecordType::MemberReference);
    m_out.WriteInt32(m_nextId++);
}

void NrbfWriter::WriteArray(int32_t id, const Deferred& array) {
    if (auto* strings = std::get_if<const std::vector<NullableString>*>(&array)) {
        Put(m_out, NrbfRecordType::ArraySingleString);
        m_out.WriteInt32(id);
        // Counts items, not records: "a", null, null, "b" declares 4 but is followed by three
        // records, the middle one standing for both nulls.
        m_out.WriteInt32(static_cast<int32_t>((*strings)->size()));
        for (const auto& s : **strings) {
            if (!s) {
                ++m_pendingNulls;
                continue;
            }
            FlushNulls();
            WriteStringObject(*s);
        }
        // Writes a run that ends the array. Without it the array would fall short of its count,
        // and the nulls would spill into the next string array, because the counter is a member.
        FlushNulls();
        return;
    }
    Put(m_out, NrbfRecordType::ArraySinglePrimitive);
    m_out.WriteInt32(id);
    std::vector<uint8_t> chunk;
    if (auto* ints = std::get_if<std::span<const int32_t>>(&array)) {
        m_out.WriteInt32(static_cast<int32_t>(ints->size()));
        m_out.WriteByte(static_cast<uint8_t>(NrbfPrimitiveType::Int32));
        // Steps by 1024 items of four bytes each: 2500 values go out as writes of 4096, 4096 and
        // 1808 bytes.
        for (size_t i = 0; i < ints->size(); i += kArrayChunk / 4) {
            size_t n = std::min(kArrayChunk / 4, ints->size() - i);
            chunk.clear();
            for (size_t k = 0; k < n; ++k) {
                auto u = static_cast<uint32_t>((*ints)[i + k]);
                // Shifting puts the lowest byte first whatever the host's byte order, so -2
                // becomes FE FF FF FF.
                for (int b = 0; b < 4; ++b) chunk.push_back(static_cast<uint8_t>(u >> (8 * b)));
            }
            m_out.WriteBytes(chunk);
        }
        return;
    }
    const auto& bools = *std::get<const std::vector<bool>*>(array);
    m_out.WriteInt32(static_cast<int32_t>(bools.size()));
    m_out.WriteByte(static_cast<uint8_t>(NrbfPrimitiveType::Boolean));
    // Each bool takes a whole byte in the stream, so here the chunk size is also the item count.
    for (size_t i = 0; i < bools.size(); i += kArrayChunk) {
        size_t n = std::min(kArrayChunk, bools.size() - i);
        chunk.assign(n, 0);
        for (size_t k = 0; k < n; ++k) chunk[k] = bools[i + k] ? 1 : 0;
        m_out.WriteBytes(chunk);
    }
}

// Ends the writer's use: the buffer is moved out, so call it once and write nothing afterwards.
GrowingBuffer NrbfWriter::Finish() {
    assert(m_nextMember == m_members.size());
    // Queued arrays are written first in, first out, as BinaryFormatter schedules them.
    for (size_t i = 0; i < m_queue.size(); ++i) WriteArray(m_queue[i].first, m_queue[i].second);
    m_queue.clear();
    Put(m_out, NrbfRecordType::MessageEnd);
    return std::move(m_out);
}
