// SPDX-License-Identifier: MIT
#pragma once
// An [MS-NRBF] message as read: every object, string and array of the stream as a node, with
// member references resolved to node indices. Built only by ReadNrbf, which has checked it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/nrbf_types.h"

struct NrbfValue {
    enum class Kind : uint8_t { Null, Primitive, Node };
    Kind kind = Kind::Null;
    NrbfPrimitiveType type = NrbfPrimitiveType::None; // Primitive
    // Primitive payload: integers sign- or zero-extended, Single/Double as IEEE bits, Boolean 0/1,
    // Char as its code point, TimeSpan/DateTime as the raw 64 bits, Decimal as an index into
    // NrbfMessage::decimals.
    uint64_t bits = 0;
    uint32_t node = 0; // Node: index into NrbfMessage::nodes

    bool IsNull() const { return kind == Kind::Null; }
    bool Is(NrbfPrimitiveType t) const { return kind == Kind::Primitive && type == t; }
};

struct NrbfClass {
    std::string name;
    std::string library; // empty for system classes
    bool system = false;
    bool typed = false;                     // the record carried member types
    std::vector<std::string> memberNames;
    std::vector<NrbfMemberType> memberTypes; // empty unless typed
};

struct NrbfNode {
    enum class Kind : uint8_t { String, Object, Array };
    Kind kind = Kind::String;
    int32_t id = 0;       // the object id in the stream
    std::string text;     // String
    uint32_t classIndex = 0; // Object: index into NrbfMessage::classes
    // Array: element type, shape, one length (and lower bound, for the offset shapes) per rank.
    NrbfMemberType elementType;
    NrbfArrayShape shape = NrbfArrayShape::Single;
    std::vector<int32_t> lengths;
    std::vector<int32_t> lowerBounds;
    std::vector<NrbfValue> values; // Object: one per member; Array: elements in row-major order
};

struct NrbfMessage {
    std::vector<NrbfNode> nodes;
    std::vector<NrbfClass> classes;
    std::vector<std::string> decimals;
    uint32_t root = 0;  // index of the root object's node
    size_t length = 0;  // bytes from the header to the end of MessageEnd

    const NrbfNode& Root() const { return nodes[root]; }
    const NrbfClass& ClassOf(const NrbfNode& object) const { return classes[object.classIndex]; }
    /// The value of the first member named `name` of an object node, or nullptr.
    const NrbfValue* FindMember(const NrbfNode& object, std::string_view name) const;
};
