// SPDX-License-Identifier: MIT
#pragma once
// Writes an [MS-NRBF] message the way .NET's BinaryFormatter writes a serializable class whose
// members are strings, int32s, bools and one-dimensional arrays of them: header (root id 1,
// header id -1, version 1.0), the library (id 2), the ClassWithMembersAndTypes record, the member
// values, the arrays in member order, MessageEnd. Object ids are handed out in order of first use.
//
// Null members are one ObjectNull each; null array items are run-length coded (ObjectNull,
// ObjectNullMultiple256, ObjectNullMultiple), as BinaryFormatter does.
//
// Strings are written once per value and referred to by MemberReference afterwards. BinaryFormatter
// does this per string instance; for the avatar record that is the same thing (only the interned
// "none" repeats). Two equal but separate names in a scene it would write twice; readers resolve
// both forms to the same values.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "storage/growing_buffer.h"
#include "storage/nrbf_types.h"

struct NrbfMemberSpec {
    std::string_view name;
    NrbfBinaryType type = NrbfBinaryType::String; // Primitive, String, StringArray or PrimitiveArray
    NrbfPrimitiveType primitive = NrbfPrimitiveType::None; // Int32 or Boolean for the primitive kinds
};

class NrbfWriter {
public:
    /// Writes the header, the library and the root's class record at once.
    NrbfWriter(std::string_view library, std::string_view className, std::span<const NrbfMemberSpec> members);

    // The root's member values, one call per member in member order.
    void WriteString(const NullableString& value);
    void WriteInt32(int32_t value);
    void WriteBool(bool value);
    /// A null array member.
    void WriteNull();
    // Array members become a MemberReference now; the array records follow the root's members.
    // The arrays are read again in Finish(), so they must outlive it.
    void WriteStringArray(const std::vector<NullableString>& values);
    void WriteInt32Array(std::span<const int32_t> values);
    void WriteBoolArray(const std::vector<bool>& values);

    /// Writes the queued arrays and MessageEnd; every member must have been written.
    GrowingBuffer Finish();

private:
    using Deferred = std::variant<const std::vector<NullableString>*, std::span<const int32_t>, const std::vector<bool>*>;

    void WriteLengthPrefixed(std::string_view s);
    void WriteStringObject(const std::string& s); // BinaryObjectString or MemberReference
    void FlushNulls();
    void WriteArray(int32_t id, const Deferred& array);
    const NrbfMemberSpec& NextMember(NrbfBinaryType expected, NrbfPrimitiveType primitive);

    GrowingBuffer m_out;
    std::span<const NrbfMemberSpec> m_members;
    size_t m_nextMember = 0;
    int32_t m_nextId = 1;
    uint32_t m_pendingNulls = 0;
    std::unordered_map<std::string, int32_t> m_stringIds;
    std::vector<std::pair<int32_t, Deferred>> m_queue;
};
