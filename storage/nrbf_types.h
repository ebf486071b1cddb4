// SPDX-License-Identifier: MIT
#pragma once
// The enumerations of the .NET binary serialization format [MS-NRBF] that both the saved
// avatars and the saved scenes are stored in, and the nullable string of a C# record.

#include <cstdint>
#include <optional>
#include <string>

/// A C# string field: null and "" are different values in a stored record.
using NullableString = std::optional<std::string>;

enum class NrbfRecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class NrbfBinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class NrbfPrimitiveType : uint8_t {
    None = 0, // not a value of the format: "no primitive type"
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class NrbfArrayShape : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

/// The declared type of one class member (BinaryTypeEnum plus its additional info).
struct NrbfMemberType {
    NrbfBinaryType binaryType = NrbfBinaryType::Object;
    NrbfPrimitiveType primitive = NrbfPrimitiveType::None; // Primitive and PrimitiveArray
    std::string className;                                 // SystemClass and Class
    int32_t libraryId = 0;                                 // Class
};

/// Name of a record type for error messages, e.g. "MethodCall"; "unknown" for other bytes.
const char* NrbfRecordName(uint8_t recordType);
/// Name of a primitive type, e.g. "Int32"; "unknown" for other bytes.
const char* NrbfPrimitiveName(NrbfPrimitiveType type);
/// True for the primitive types a member or array element may have (not None, Null or String).
bool NrbfIsValuePrimitive(uint8_t type);
/// Bytes of a fixed-size primitive; 0 for Char and Decimal, whose length varies.
int NrbfPrimitiveSize(NrbfPrimitiveType type);
