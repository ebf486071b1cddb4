// SPDX-License-Identifier: MIT
#include "storage/nrbf_types.h"

// Static lookups over the format's type codes: two turn a code into a name for messages, one tells
// whether a primitive code can stand for a stored value, and one gives its width in bytes. They
// share no state and can be called in any order. Unlisted codes get a fallback result instead of
// an error.
const char* NrbfRecordName(uint8_t recordType) {
    switch (recordType) {
    case 0: return "SerializationHeader";
    case 1: return "ClassWithId";
    case 2: return "SystemClassWithMembers";
    case 3: return "ClassWithMembers";
    case 4: return "SystemClassWithMembersAndTypes";
    case 5: return "ClassWithMembersAndTypes";
    case 6: return "BinaryObjectString";
    case 7: return "BinaryArray";
    case 8: return "MemberPrimitiveTyped";
    case 9: return "MemberReference";
    case 10: return "ObjectNull";
    case 11: return "MessageEnd";
    case 12: return "BinaryLibrary";
    case 13: return "ObjectNullMultiple256";
    case 14: return "ObjectNullMultiple";
    case 15: return "ArraySinglePrimitive";
    case 16: return "ArraySingleObject";
    case 17: return "ArraySingleString";
    case 21: return "MethodCall";
    case 22: return "MethodReturn";
    // Reached by the gap 18 to 20 and by everything above 22, so a raw byte can be passed without
    // a prior check.
    default: return "unknown";
    }
}

const char* NrbfPrimitiveName(NrbfPrimitiveType type) {
    switch (type) {
    case NrbfPrimitiveType::Boolean: return "Boolean";
    case NrbfPrimitiveType::Byte: return "Byte";
    case NrbfPrimitiveType::Char: return "Char";
    case NrbfPrimitiveType::Decimal: return "Decimal";
    case NrbfPrimitiveType::Double: return "Double";
    case NrbfPrimitiveType::Int16: return "Int16";
    case NrbfPrimitiveType::Int32: return "Int32";
    case NrbfPrimitiveType::Int64: return "Int64";
    case NrbfPrimitiveType::SByte: return "SByte";
    case NrbfPrimitiveType::Single: return "Single";
    case NrbfPrimitiveType::TimeSpan: return "TimeSpan";
    case NrbfPrimitiveType::DateTime: return "DateTime";
    case NrbfPrimitiveType::UInt16: return "UInt16";
    case NrbfPrimitiveType::UInt32: return "UInt32";
    case NrbfPrimitiveType::UInt64: return "UInt64";
    case NrbfPrimitiveType::Null: return "Null";
    case NrbfPrimitiveType::String: return "String";
    // Covers None as well as bytes cast to the enum without a matching enumerator, such as 4.
    default: return "unknown";
    }
}

// Takes the raw byte, so it can be tested before it is cast to the enum. The range ends at UInt64
// (16), which leaves out Null (17) and String (18); 4 is a gap in the enumeration.
bool NrbfIsValuePrimitive(uint8_t type) {
    return type >= 1 && type <= 16 && type != 4;
}

int NrbfPrimitiveSize(NrbfPrimitiveType type) {
    switch (type) {
    case NrbfPrimitiveType::Boolean:
    case NrbfPrimitiveType::Byte:
    case NrbfPrimitiveType::SByte: return 1;
    case NrbfPrimitiveType::Int16:
    case NrbfPrimitiveType::UInt16: return 2;
    case NrbfPrimitiveType::Int32:
    case NrbfPrimitiveType::UInt32:
    case NrbfPrimitiveType::Single: return 4;
    case NrbfPrimitiveType::Int64:
    case NrbfPrimitiveType::UInt64:
    case NrbfPrimitiveType::Double:
    case NrbfPrimitiveType::TimeSpan:
    case NrbfPrimitiveType::DateTime: return 8;
    // None, Null and String also end up here, so 0 means "no fixed size" and not an empty value.
    // Check for it before multiplying or dividing: ten Int32 items take 40 bytes, but ten Decimals
    // cannot be sized this way.
    default: return 0;
    }
}
