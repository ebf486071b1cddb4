// SPDX-License-Identifier: MIT
#include "storage/nrbf_reader.h"

#include <string>
#include <unordered_map>

#include "storage/utf8.h"

namespace {

using pw::Status;

// Turns a serialised [MS-NRBF] byte stream into flat tables of nodes and classes in one forward
// pass. ReadMessage checks the header and reads records up to MessageEnd; ReadObjectRecord
// dispatches them and recurses through ReadSlot for nested objects. References may point forward,
// so they queue in m_refs and are resolved after the last record, before the cycle check. A value
// budget and a depth limit bound memory and recursion. The first failure travels up through this
// macro, and the caller then gets an error instead of a partial message.
#define NRBF_TRY(expr)                 \
    do {                               \
        if (Status s_ = (expr); !s_)   \
            return s_;                 \
    } while (false)

// What a reference-typed slot may hold, from the declared member or element type.
struct Expect {
    enum class Kind : uint8_t { Any, String, ObjectOrArray, ObjectArray, StringArray, PrimitiveArray };
    Kind kind = Kind::Any;
    // Read for PrimitiveArray alone; the other kinds leave it None.
    NrbfPrimitiveType primitive = NrbfPrimitiveType::None;
};

// The declared class name is not compared, just the kind of node. Primitive would fall to Any, but
// callers read primitive members and elements directly and do not ask for an expectation.
Expect ExpectFor(const NrbfMemberType& t) {
    switch (t.binaryType) {
    case NrbfBinaryType::String: return {Expect::Kind::String};
    case NrbfBinaryType::SystemClass:
    case NrbfBinaryType::Class: return {Expect::Kind::ObjectOrArray};
    case NrbfBinaryType::ObjectArray: return {Expect::Kind::ObjectArray};
    case NrbfBinaryType::StringArray: return {Expect::Kind::StringArray};
    case NrbfBinaryType::PrimitiveArray: return {Expect::Kind::PrimitiveArray, t.primitive};
    default: return {Expect::Kind::Any};
    }
}

const char* ExpectName(const Expect& e) {
    switch (e.kind) {
    case Expect::Kind::String: return "a string";
    case Expect::Kind::ObjectOrArray: return "an object";
    case Expect::Kind::ObjectArray: return "an object array";
    case Expect::Kind::StringArray: return "a string array";
    case Expect::Kind::PrimitiveArray: return "a primitive array";
    default: return "a value";
    }
}

// Judges the finished node, not its record type, so a BinaryArray record of Single shape satisfies
// an array expectation just as the shorter ArraySingle records do.
bool Matches(const NrbfNode& n, const Expect& e) {
    bool single = n.kind == NrbfNode::Kind::Array && n.shape == NrbfArrayShape::Single;
    switch (e.kind) {
    case Expect::Kind::Any: return true;
    case Expect::Kind::String: return n.kind == NrbfNode::Kind::String;
    case Expect::Kind::ObjectOrArray: return n.kind != NrbfNode::Kind::String;
    case Expect::Kind::ObjectArray: return single && n.elementType.binaryType == NrbfBinaryType::Object;
    case Expect::Kind::StringArray: return single && n.elementType.binaryType == NrbfBinaryType::String;
    case Expect::Kind::PrimitiveArray:
        return single && n.elementType.binaryType == NrbfBinaryType::Primitive && n.elementType.primitive == e.primitive;
    }
    return false;
}

// Accepts an optional minus, digits and at most one dot: "-1.50" and ".5" pass, while "+1", "1e5"
// and "1.2.3" fail. The size of the number is not limited here.
bool IsDecimalText(const std::string& s) {
    size_t i = s.size() > 0 && s[0] == '-' ? 1 : 0;
    size_t digits = 0, dots = 0;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') ++digits;
        else if (s[i] == '.' && ++dots == 1) continue;
        else return false;
    }
    // Without this, an empty text, "-" and "." would pass.
    return digits > 0;
}

// What a node (or a library) takes in memory, in values, with its place in the id map.
constexpr size_t kNodeCost = (sizeof(NrbfNode) + 64 + sizeof(NrbfValue) - 1) / sizeof(NrbfValue);

// A slot of a class or array: one value, or a run of nulls.
struct Slot {
    NrbfValue value;
    // 0 means the slot is taken by value; otherwise value stays Null and this many consecutive
    // slots are null.
    uint32_t nulls = 0;
};

class Parser {
public:
    // Keeps a view of the bytes, which must stay alive until Run returns.
    Parser(std::span<const uint8_t> bytes, const NrbfLimits& limits) : m_data(bytes), m_limits(limits) {}

    // Moves the message out and does not rewind, so a Parser serves one run.
    pw::Result<NrbfMessage> Run() {
        if (Status s = ReadMessage(); !s) return pw::Error{s.error()};
        return std::move(m_msg);
    }

private:
    template <typename... Parts>
    pw::Error Fail(size_t offset, Parts&&... parts) const {
        return pw::fail("nrbf: offset ", std::to_string(offset), ": ", std::forward<Parts>(parts)...);
    }

    // The subtraction relies on m_pos not passing the end, so bytes must be checked before the
    // position moves.
    size_t Remaining() const { return m_data.size() - m_pos; }

    Status Need(size_t n, const char* what) const {
        if (Remaining() < n) return Fail(m_pos, "truncated in ", what);
        return {};
    }

    Status ReadByte(uint8_t& out, const char* what) {
        NRBF_TRY(Need(1, what));
        out = m_data[m_pos++];
        return {};
    }

    // Does no bounds check: the caller must have called Need for n bytes, and n may be at most 8.
    // The bytes 04 01 give 0x0104, which is 260.
    uint64_t TakeLittleEndian(size_t n) {
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) v |= uint64_t{m_data[m_pos + i]} << (8 * i);
        m_pos += n;
        return v;
    }

    Status ReadInt32(int32_t& out, const char* what) {
        NRBF_TRY(Need(4, what));
        // Going through uint32_t keeps the bit pattern, so FF FF FF FF becomes -1.
        out = static_cast<int32_t>(static_cast<uint32_t>(TakeLittleEndian(4)));
        return {};
    }

    // Refusing negative numbers here is what lets callers cast counts to size_t without getting a
    // huge value.
    Status ReadCount(int32_t& out, const char* what) {
        size_t at = m_pos;
        NRBF_TRY(ReadInt32(out, what));
        if (out < 0) return Fail(at, "negative ", what, " ", std::to_string(out));
        return {};
    }

    // LengthPrefixedString: a 7-bit encoded byte length (at most 5 bytes), then UTF-8.
    Status ReadText(std::string& out, const char* what) {
        size_t at = m_pos;
        uint32_t length = 0;
        // Seven bits per byte, lowest first, with the high bit meaning that more follow: AC 02 is
        // 0x2C + (2 << 7) = 300.
        for (int i = 0;; ++i) {
            uint8_t b = 0;
            NRBF_TRY(ReadByte(b, what));
            // The fifth byte supplies bits 28 to 30, so at most 0x07 fits. That keeps the length
            // within 2^31 - 1 and also ends the loop, because such a byte has no continuation bit.
            if (i == 4 && b > 0x07) return Fail(at, "bad length prefix of ", what);
            length |= uint32_t{b & 0x7Fu} << (7 * i);
            if (!(b & 0x80)) break;
        }
        if (length > Remaining())
            return Fail(at, what, " of ", std::to_string(length), " bytes runs past the end");
        // Ill-formed bytes read as U+FFFD, as the .NET reader decodes them: one bad character
        // must not make a whole saved scene unreadable.
        out = pw::toValidUtf8(std::string_view(reinterpret_cast<const char*>(m_data.data() + m_pos), length));
        // Advances by the length in the stream, not by out.size(), which can differ once
        // ill-formed bytes have been replaced.
        m_pos += length;
        return {};
    }

    // Charges n values against the limit, and is called before the storage for them is allocated.
    // Comparing with what is left, rather than adding first, cannot overflow, and m_values stays
    // at or under maxValues.
    Status Budget(size_t n, size_t at) {
        if (n > m_limits.maxValues - m_values)
            return Fail(at, "more than ", std::to_string(m_limits.maxValues), " values (members, elements and records)");
        m_values += n;
        return {};
    }

    Status ReadPrimitiveType(NrbfPrimitiveType& out, const char* what) {
        size_t at = m_pos;
        uint8_t b = 0;
        NRBF_TRY(ReadByte(b, what));
        if (!NrbfIsValuePrimitive(b)) return Fail(at, "invalid primitive type ", std::to_string(b), " in ", what);
        out = static_cast<NrbfPrimitiveType>(b);
        return {};
    }

    // Char is read by its UTF-8 length and Decimal as text; the other types are fixed-size
    // little-endian numbers. On failure v may already carry its kind and type, so it must not be
    // used.
    Status ReadPrimitive(NrbfPrimitiveType type, NrbfValue& v) {
        size_t at = m_pos;
        v.kind = NrbfValue::Kind::Primitive;
        v.type = type;
        if (type == NrbfPrimitiveType::Char) {
            uint32_t cp = 0;
            size_t used = DecodeUtf8Char(m_data.subspan(m_pos), cp);
            if (used == 0) return Fail(at, "invalid or truncated UTF-8 Char");
            // Four UTF-8 bytes encode a code point above U+FFFF, which does not fit the single
            // 16-bit unit of a .NET Char.
            if (used == 4) return Fail(at, "Char outside the Basic Multilingual Plane");
            m_pos += used;
            v.bits = cp;
            return {};
        }
        if (type == NrbfPrimitiveType::Decimal) {
            std::string text;
            NRBF_TRY(ReadText(text, "Decimal"));
            if (!IsDecimalText(text)) return Fail(at, "Decimal \"", text, "\" is not a number");
            // The index must be taken before the push, while size() still equals the new element's
            // position.
            v.bits = m_msg.decimals.size();
            m_msg.decimals.push_back(std::move(text));
            return {};
        }
        size_t size = static_cast<size_t>(NrbfPrimitiveSize(type));
        NRBF_TRY(Need(size, NrbfPrimitiveName(type)));
        uint64_t raw = TakeLittleEndian(size);
        switch (type) {
        case NrbfPrimitiveType::Boolean:
            if (raw > 1) return Fail(at, "Boolean byte ", std::to_string(raw), " is neither 0 nor 1");
            break;
        // Sign extension lets a caller read bits as int64_t whatever the width: an SByte byte FE
        // becomes 0xFFFFFFFFFFFFFFFE, which is -2. Types in the default case keep the
        // zero-extended value.
        case NrbfPrimitiveType::SByte: raw = static_cast<uint64_t>(int64_t{static_cast<int8_t>(raw)}); break;
        case NrbfPrimitiveType::Int16: raw = static_cast<uint64_t>(int64_t{static_cast<int16_t>(raw)}); break;
        case NrbfPrimitiveType::Int32: raw = static_cast<uint64_t>(int64_t{static_cast<int32_t>(raw)}); break;
        default: break;
        }
        v.bits = raw;
        return {};
    }

    // Libraries go into the parser's map and not into the message; a class that names one gets its
    // own copy of the name.
    Status ReadLibrary() {
        size_t at = m_pos;
        NRBF_TRY(Budget(kNodeCost, at));   // kept too: a name and a map entry each
        int32_t id = 0;
        std::string name;
        NRBF_TRY(ReadInt32(id, "BinaryLibrary id"));
        NRBF_TRY(ReadText(name, "library name"));
        if (!m_libraries.emplace(id, std::move(name)).second)
            return Fail(at, "library id ", std::to_string(id), " defined twice");
        return {};
    }

    // Looks the id up at once instead of deferring it like an object reference, so a library
    // record must come before the first class or member type that uses it.
    Status LibraryName(int32_t id, size_t at, std::string& out) {
        auto it = m_libraries.find(id);
        if (it == m_libraries.end()) return Fail(at, "unknown library id ", std::to_string(id));
        out = it->second;
        return {};
    }

    // BinaryTypeEnum followed by its additional info (the info comes later for class members).
    Status ReadBinaryType(NrbfMemberType& t, const char* what) {
        size_t at = m_pos;
        uint8_t b = 0;
        NRBF_TRY(ReadByte(b, what));
        // Checked before the cast, so later switches see just the declared enum values.
        if (b > static_cast<uint8_t>(NrbfBinaryType::PrimitiveArray))
            return Fail(at, "invalid binary type ", std::to_string(b), " in ", what);
        t.binaryType = static_cast<NrbfBinaryType>(b);
        return {};
    }

    // Reads what follows the type byte, which depends on the type. String, Object and the object
    // and string arrays have nothing more, so they consume no bytes.
    Status ReadAdditionalInfo(NrbfMemberType& t) {
        switch (t.binaryType) {
        case NrbfBinaryType::Primitive:
        case NrbfBinaryType::PrimitiveArray: return ReadPrimitiveType(t.primitive, "member type info");
        case NrbfBinaryType::SystemClass: return ReadText(t.className, "class name of a member type");
        case NrbfBinaryType::Class: {
            NRBF_TRY(ReadText(t.className, "class name of a member type"));
            size_t at = m_pos;
            NRBF_TRY(ReadInt32(t.libraryId, "library id of a member type"));
            // The lookup serves to refuse an unknown library id; the member type keeps the id
            // alone.
            std::string unused;
            return LibraryName(t.libraryId, at, unused);
        }
        default: return {};
        }
    }

    Status NewNode(NrbfNode::Kind kind, int32_t id, size_t at, uint32_t& index) {
        // Every string, object and array counts as the values its node weighs: a message of many
        // tiny strings (seven bytes each) would otherwise hold dozens of bytes per byte read.
        NRBF_TRY(Budget(kNodeCost, at));
        // Nodes are handed around by index, because the emplace_back below may move the whole
        // vector and leave earlier references dangling.
        index = static_cast<uint32_t>(m_msg.nodes.size());
        // Strings, objects and arrays share one id space, so a string and an array with the same
        // id also clash.
        if (!m_nodeById.emplace(id, index).second) return Fail(at, "object id ", std::to_string(id), " defined twice");
        NrbfNode& n = m_msg.nodes.emplace_back();
        n.kind = kind;
        n.id = id;
        return {};
    }

    // A record that may hold a member value or array element: an object, a reference, a run of
    // nulls or a boxed primitive, optionally preceded by library records.
    Status ReadSlot(const Expect& expect, int depth, uint32_t owner, uint32_t index, Slot& out) {
        // Loops just for library records, which fill no slot; the other cases return.
        for (;;) {
            size_t at = m_pos;
            uint8_t rt = 0;
            NRBF_TRY(ReadByte(rt, "record type"));
            switch (static_cast<NrbfRecordType>(rt)) {
            case NrbfRecordType::BinaryLibrary:
                NRBF_TRY(ReadLibrary());
                continue;
            // Nulls return without consulting expect, since a slot of reference type may be null
            // whatever its declared type.
            case NrbfRecordType::ObjectNull: out.nulls = 1; return {};
            case NrbfRecordType::ObjectNullMultiple256: {
                uint8_t n = 0;
                NRBF_TRY(ReadByte(n, "ObjectNullMultiple256"));
                // A count of 0 would be taken by the callers for a value, since nulls == 0 is how
                // they tell the two apart.
                if (n == 0) return Fail(at, "ObjectNullMultiple256 with a count of 0");
                out.nulls = n;
                return {};
            }
            case NrbfRecordType::ObjectNullMultiple: {
                int32_t n = 0;
                NRBF_TRY(ReadInt32(n, "ObjectNullMultiple"));
                // Checked while still signed: -1 cast to uint32_t would become a run of over four
                // billion.
                if (n <= 0) return Fail(at, "ObjectNullMultiple with a count of ", std::to_string(n));
                out.nulls = static_cast<uint32_t>(n);
                return {};
            }
            case NrbfRecordType::MemberReference: {
                int32_t id = 0;
                NRBF_TRY(ReadInt32(id, "MemberReference"));
                out.value.kind = NrbfValue::Kind::Node;
                // The target may not have been read yet, so value.node stays 0 for now. Owner and
                // index tell ReadMessage which slot to fill in, and expect is kept so that the
                // type check can happen then.
                m_refs.push_back({owner, index, id, expect, at});
                return {};
            }
            case NrbfRecordType::MemberPrimitiveTyped: {
                // A boxed primitive carries its own type and fits just a slot that takes anything,
                // such as an element of an object array.
                if (expect.kind != Expect::Kind::Any) return Fail(at, "boxed primitive where ", ExpectName(expect), " belongs");
                NrbfPrimitiveType type{};
                NRBF_TRY(ReadPrimitiveType(type, "MemberPrimitiveTyped"));
                return ReadPrimitive(type, out.value);
            }
            default: break;
            }
            uint32_t node = 0;
            // A nested record is read completely before its kind is compared with expect, because
            // an array's element type is known just after reading it.
            NRBF_TRY(ReadObjectRecord(rt, at, depth + 1, node));
            if (!Matches(m_msg.nodes[node], expect))
                return Fail(at, NrbfRecordName(rt), " where ", ExpectName(expect), " belongs");
            out.value.kind = NrbfValue::Kind::Node;
            out.value.node = node;
            return {};
        }
    }

    // Fills values [0, count) of `node` with slots; runs of nulls may span several.
    Status ReadReferenceElements(uint32_t node, size_t count, const Expect& expect, int depth) {
        for (size_t i = 0; i < count;) {
            size_t at = m_pos;
            Slot s;
            NRBF_TRY(ReadSlot(expect, depth, node, static_cast<uint32_t>(i), s));
            // With 5 elements and i = 3, a run of 3 is refused because 2 slots are left. Runs may
            // not spill into whatever follows the array.
            if (s.nulls > count - i) return Fail(at, "run of ", std::to_string(s.nulls), " nulls overruns the array");
            if (s.nulls > 0) {
                // Skipped slots need no write: the caller has already sized values, and a fresh
                // NrbfValue is Null.
                i += s.nulls;
                continue;
            }
            // The node is looked up again after ReadSlot, since a nested object may have grown the
            // node vector and moved its contents.
            m_msg.nodes[node].values[i++] = s.value;
        }
        return {};
    }

    Status ReadPrimitiveElements(uint32_t node, NrbfPrimitiveType type, size_t count) {
        // Every element takes at least one byte; fixed-size ones exactly their size.
        size_t size = static_cast<size_t>(NrbfPrimitiveSize(type));
        // Runs before the resize, so a false count cannot cause a large allocation. Dividing
        // avoids an overflowing product: with 100 bytes left, at most 25 Int32 elements are
        // accepted.
        if (count > Remaining() / (size ? size : 1))
            return Fail(m_pos, std::to_string(count), " ", NrbfPrimitiveName(type), " elements run past the end");
        m_msg.nodes[node].values.resize(count);
        for (size_t i = 0; i < count; ++i) NRBF_TRY(ReadPrimitive(type, m_msg.nodes[node].values[i]));
        return {};
    }

    // A class record either brings its own layout or, as ClassWithId, borrows one from an earlier
    // object. Both then share the same path: create the node, size its values and read one value
    // per member in declared order.
    Status ReadClass(NrbfRecordType rt, size_t at, int depth, uint32_t& node) {
        int32_t id = 0;
        NRBF_TRY(ReadInt32(id, "object id"));
        uint32_t classIndex = 0;
        if (rt == NrbfRecordType::ClassWithId) {
            int32_t metadataId = 0;
            NRBF_TRY(ReadInt32(metadataId, "ClassWithId metadata id"));
            // The metadata id is the object id of the record that first carried the layout, not an
            // index into the class table.
            auto it = m_classById.find(metadataId);
            if (it == m_classById.end())
                return Fail(at, "ClassWithId refers to unknown metadata id ", std::to_string(metadataId));
            classIndex = it->second;
        } else {
            NrbfClass c;
            c.system = rt == NrbfRecordType::SystemClassWithMembers || rt == NrbfRecordType::SystemClassWithMembersAndTypes;
            c.typed = rt == NrbfRecordType::ClassWithMembersAndTypes || rt == NrbfRecordType::SystemClassWithMembersAndTypes;
            NRBF_TRY(ReadText(c.name, "class name"));
            size_t countAt = m_pos;
            int32_t count = 0;
            NRBF_TRY(ReadCount(count, "member count"));
            // A member name takes at least its one-byte length prefix, so a larger count cannot be
            // true and is refused before the resize.
            if (static_cast<size_t>(count) > Remaining())
                return Fail(countAt, "member count ", std::to_string(count), " exceeds the remaining bytes");
            c.memberNames.resize(static_cast<size_t>(count));
            for (auto& name : c.memberNames) NRBF_TRY(ReadText(name, "member name"));
            if (c.typed) {
                c.memberTypes.resize(c.memberNames.size());
                // Two passes are needed because the stream holds the type bytes of the whole class
                // first and the additional infos after them. For a String, a Primitive and a Class
                // member, that is three type bytes, then the primitive type, then the class name
                // and library id.
                for (auto& t : c.memberTypes) NRBF_TRY(ReadBinaryType(t, "member type"));
                for (auto& t : c.memberTypes) NRBF_TRY(ReadAdditionalInfo(t));
            }
            if (!c.system) {
                size_t libAt = m_pos;
                int32_t libraryId = 0;
                NRBF_TRY(ReadInt32(libraryId, "library id"));
                NRBF_TRY(LibraryName(libraryId, libAt, c.library));
            }
            classIndex = static_cast<uint32_t>(m_msg.classes.size());
            m_msg.classes.push_back(std::move(c));
            // Registered before the members are read, so that a nested object can borrow this
            // layout through ClassWithId, as in a linked list. A repeated id leaves the old entry
            // in place, and NewNode then refuses it.
            m_classById.emplace(id, classIndex);
        }
        NRBF_TRY(NewNode(NrbfNode::Kind::Object, id, at, node));
        m_msg.nodes[node].classIndex = classIndex;

        size_t count = m_msg.classes[classIndex].memberNames.size();
        // The bytes left do not bound this: a 9-byte ClassWithId record can name a layout with
        // thousands of members, and a single null run can fill them. Charging the members per
        // object keeps such a message within the limit.
        NRBF_TRY(Budget(count, at));
        m_msg.nodes[node].values.resize(count);
        for (size_t i = 0; i < count;) {
            const NrbfClass& c = m_msg.classes[classIndex]; // re-fetched: nested records add classes
            // Primitive members of a typed class are stored bare, without a record type byte, so
            // they must not go through ReadSlot.
            if (c.typed && c.memberTypes[i].binaryType == NrbfBinaryType::Primitive) {
                NrbfValue v;
                NRBF_TRY(ReadPrimitive(c.memberTypes[i].primitive, v));
                m_msg.nodes[node].values[i++] = v;
                continue;
            }
            Expect expect = c.typed ? ExpectFor(c.memberTypes[i]) : Expect{};
            size_t slotAt = m_pos;
            Slot s;
            NRBF_TRY(ReadSlot(expect, depth, node, static_cast<uint32_t>(i), s));
            // ReadSlot may have added classes and moved the table, so c must not be used past this
            // point.
            const NrbfClass& after = m_msg.classes[classIndex];
            if (s.nulls == 0) {
                m_msg.nodes[node].values[i++] = s.value;
                continue;
            }
            if (s.nulls > count - i)
                return Fail(slotAt, "run of ", std::to_string(s.nulls), " nulls overruns the members of ", after.name);
            // A run can reach over members that cannot be null. With members string, Int32 and
            // string, a run of 3 starting at the first fails at k = 1.
            for (size_t k = i; k < i + s.nulls; ++k)
                if (after.typed && after.memberTypes[k].binaryType == NrbfBinaryType::Primitive)
                    return Fail(slotAt, "null for primitive member ", after.memberNames[k], " of ", after.name);
            i += s.nulls;
        }
        return {};
    }

    // Shared by the three ArraySingle records, whose shape keeps the default Single. It charges
    // the length but leaves values empty; the caller sizes it, for primitives after checking that
    // the bytes are there.
    Status ReadArrayHeader(NrbfBinaryType elementKind, size_t at, uint32_t& node, int32_t& length) {
        NrbfMemberType elementType;
        elementType.binaryType = elementKind;
        int32_t id = 0;
        NRBF_TRY(ReadInt32(id, "array id"));
        NRBF_TRY(ReadCount(length, "array length"));
        if (elementType.binaryType == NrbfBinaryType::Primitive)
            NRBF_TRY(ReadPrimitiveType(elementType.primitive, "ArraySinglePrimitive"));
        NRBF_TRY(Budget(static_cast<size_t>(length), at));
        NRBF_TRY(NewNode(NrbfNode::Kind::Array, id, at, node));
        NrbfNode& n = m_msg.nodes[node];
        n.elementType = std::move(elementType);
        n.lengths = {length};
        return {};
    }

    // Reads the general array form: shape, a length per rank, optional lower bounds, the element
    // type and then the elements. Jagged arrays have rank 1 here, and their inner arrays arrive as
    // ordinary slots.
    Status ReadBinaryArray(size_t at, int depth, uint32_t& node) {
        int32_t id = 0;
        uint8_t shapeByte = 0;
        int32_t rank = 0;
        NRBF_TRY(ReadInt32(id, "array id"));
        NRBF_TRY(ReadByte(shapeByte, "array shape"));
        if (shapeByte > static_cast<uint8_t>(NrbfArrayShape::RectangularOffset))
            return Fail(at, "invalid array shape ", std::to_string(shapeByte));
        auto shape = static_cast<NrbfArrayShape>(shapeByte);
        NRBF_TRY(ReadCount(rank, "array rank"));
        bool rectangular = shape == NrbfArrayShape::Rectangular || shape == NrbfArrayShape::RectangularOffset;
        // 32 is the largest number of dimensions a .NET array can have; shapes that are not
        // rectangular have exactly one.
        if (rank < 1 || rank > 32 || (!rectangular && rank != 1))
            return Fail(at, "invalid rank ", std::to_string(rank), " for this array shape");
        std::vector<int32_t> lengths(static_cast<size_t>(rank));
        uint64_t total = 1;
        for (auto& l : lengths) {
            NRBF_TRY(ReadCount(l, "array length"));
            total *= static_cast<uint64_t>(l);
            // Tested after each factor, so total is back within maxValues before the next
            // multiplication. Lengths 3 and 4 give 12 elements; a length of 0 makes the array
            // empty whatever the later lengths are.
            if (total > m_limits.maxValues) return Fail(at, "array of more than ", std::to_string(m_limits.maxValues), " elements");
        }
        std::vector<int32_t> lowerBounds;
        if (shape == NrbfArrayShape::SingleOffset || shape == NrbfArrayShape::JaggedOffset ||
            shape == NrbfArrayShape::RectangularOffset) {
            lowerBounds.resize(lengths.size());
            for (auto& b : lowerBounds) NRBF_TRY(ReadInt32(b, "array lower bound"));
        }
        NrbfMemberType elementType;
        NRBF_TRY(ReadBinaryType(elementType, "array element type"));
        NRBF_TRY(ReadAdditionalInfo(elementType));
        NRBF_TRY(Budget(total, at));
        NRBF_TRY(NewNode(NrbfNode::Kind::Array, id, at, node));
        NrbfNode& n = m_msg.nodes[node];
        n.shape = shape;
        n.lengths = std::move(lengths);
        n.lowerBounds = std::move(lowerBounds);
        // Copied, not moved, because elementType is still needed below to choose how the elements
        // are read.
        n.elementType = elementType;
        if (elementType.binaryType == NrbfBinaryType::Primitive)
            return ReadPrimitiveElements(node, elementType.primitive, total);
        m_msg.nodes[node].values.resize(total);
        return ReadReferenceElements(node, total, ExpectFor(elementType), depth);
    }

    // Any record that defines an object, string or array.
    Status ReadObjectRecord(uint8_t rt, size_t at, int depth, uint32_t& node) {
        // A record at the top of the stream has depth 0, and one nested in its slot has depth 1.
        // This bounds the native recursion through ReadSlot; objects linked by MemberReference add
        // nothing to it.
        if (depth > m_limits.maxDepth)
            return Fail(at, "objects nested deeper than ", std::to_string(m_limits.maxDepth));
        auto type = static_cast<NrbfRecordType>(rt);
        switch (type) {
        case NrbfRecordType::ClassWithId:
        case NrbfRecordType::SystemClassWithMembers:
        case NrbfRecordType::ClassWithMembers:
        case NrbfRecordType::SystemClassWithMembersAndTypes:
        case NrbfRecordType::ClassWithMembersAndTypes: return ReadClass(type, at, depth, node);
        case NrbfRecordType::BinaryObjectString: {
            int32_t id = 0;
            std::string text;
            NRBF_TRY(ReadInt32(id, "string id"));
            NRBF_TRY(ReadText(text, "string"));
            NRBF_TRY(NewNode(NrbfNode::Kind::String, id, at, node));
            m_msg.nodes[node].text = std::move(text);
            return {};
        }
        case NrbfRecordType::BinaryArray: return ReadBinaryArray(at, depth, node);
        case NrbfRecordType::ArraySinglePrimitive: {
            int32_t length = 0;
            NRBF_TRY(ReadArrayHeader(NrbfBinaryType::Primitive, at, node, length));
            // The element type is passed by value, read from the node that ReadArrayHeader has
            // just filled.
            return ReadPrimitiveElements(node, m_msg.nodes[node].elementType.primitive, static_cast<size_t>(length));
        }
        case NrbfRecordType::ArraySingleObject:
        case NrbfRecordType::ArraySingleString: {
            bool strings = type == NrbfRecordType::ArraySingleString;
            int32_t length = 0;
            NRBF_TRY(ReadArrayHeader(strings ? NrbfBinaryType::String : NrbfBinaryType::Object, at, node, length));
            m_msg.nodes[node].values.resize(static_cast<size_t>(length));
            return ReadReferenceElements(node, static_cast<size_t>(length),
                                         {strings ? Expect::Kind::String : Expect::Kind::Any}, depth);
        }
        default: break;
        }
        // Separates a number that names no record from a known record in the wrong place, such as
        // ObjectNull or MemberReference at the top level.
        if (std::string_view(NrbfRecordName(rt)) == "unknown") return Fail(at, "unknown record type ", std::to_string(rt));
        return Fail(at, "unexpected ", NrbfRecordName(rt), " record");
    }

    // Runs the stages in a fixed order: header, records, references, root, cycle check. References
    // need the finished id map, and the cycle check needs the references resolved, since an
    // unresolved one still holds node 0.
    Status ReadMessage() {
        uint8_t rt = 0;
        NRBF_TRY(ReadByte(rt, "SerializationHeader"));
        if (rt != static_cast<uint8_t>(NrbfRecordType::SerializedStreamHeader))
            return Fail(0, "stream does not start with a SerializationHeader record");
        int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
        NRBF_TRY(ReadInt32(rootId, "SerializationHeader"));
        NRBF_TRY(ReadInt32(headerId, "SerializationHeader"));
        NRBF_TRY(ReadInt32(major, "SerializationHeader"));
        NRBF_TRY(ReadInt32(minor, "SerializationHeader"));
        // Offset 9 is where the major version starts: one record type byte and two 4-byte ids come
        // before it.
        if (major != 1 || minor != 0)
            return Fail(9, "unsupported format version ", std::to_string(major), ".", std::to_string(minor));

        for (;;) {
            size_t at = m_pos;
            NRBF_TRY(ReadByte(rt, "record type"));
            if (rt == static_cast<uint8_t>(NrbfRecordType::MessageEnd)) break;
            if (rt == static_cast<uint8_t>(NrbfRecordType::BinaryLibrary)) {
                NRBF_TRY(ReadLibrary());
                continue;
            }
            uint32_t node = 0;
            // The node index is not needed here: top-level objects are found later by id, as the
            // root or as the target of a reference.
            NRBF_TRY(ReadObjectRecord(rt, at, 0, node));
        }
        // Bytes after MessageEnd are neither read nor refused, which allows for zero padding
        // behind a message; length tells the caller where the message stopped.
        m_msg.length = m_pos;

        for (const auto& r : m_refs) {
            auto it = m_nodeById.find(r.id);
            if (it == m_nodeById.end()) return Fail(r.offset, "reference to undefined object id ", std::to_string(r.id));
            // Applies the same check that an inline object gets in ReadSlot, so a reference cannot
            // bring a wrong kind of node into a typed slot.
            if (!Matches(m_msg.nodes[it->second], r.expect))
                return Fail(r.offset, "reference to object id ", std::to_string(r.id), " where ", ExpectName(r.expect), " belongs");
            m_msg.nodes[r.owner].values[r.index].node = it->second;
        }
        // The root may be defined anywhere among the records and may be a string, object or array;
        // its kind is left for the caller to check.
        auto root = m_nodeById.find(rootId);
        if (root == m_nodeById.end()) return Fail(1, "root object id ", std::to_string(rootId), " is not in the message");
        m_msg.root = root->second;
        return CheckAcyclic();
    }

    // Depth-first over every node with an explicit stack, so deep graphs cannot exhaust ours.
    Status CheckAcyclic() const {
        // Open marks nodes on the current path, Done those whose children have been finished. If A
        // holds B and C and both hold D, D is Done when C reaches it, and sharing is fine; if B
        // holds A, A is still Open and the message is refused.
        enum : uint8_t { Unseen, Open, Done };
        std::vector<uint8_t> state(m_msg.nodes.size(), Unseen);
        std::vector<std::pair<uint32_t, size_t>> stack;
        // Starting from each unseen node also covers objects that the root does not reach.
        for (uint32_t start = 0; start < m_msg.nodes.size(); ++start) {
            if (state[start] != Unseen) continue;
            stack.push_back({start, 0});
            state[start] = Open;
            while (!stack.empty()) {
                // These are references into the stack's top entry, so advancing next is remembered
                // when the walk returns to this node. The push_back below may invalidate them,
                // which is why they are bound afresh on each turn.
                auto& [node, next] = stack.back();
                const auto& values = m_msg.nodes[node].values;
                while (next < values.size() && values[next].kind != NrbfValue::Kind::Node) ++next;
                if (next == values.size()) {
                    state[node] = Done;
                    stack.pop_back();
                    continue;
                }
                // next must move past the child before the push; otherwise the walk would meet the
                // same child again on its return.
                uint32_t child = values[next++].node;
                if (state[child] == Open)
                    return pw::fail("nrbf: object id ", std::to_string(m_msg.nodes[child].id), " contains itself");
                if (state[child] == Unseen) {
                    state[child] = Open;
                    stack.push_back({child, 0});
                }
            }
        }
        return {};
    }

    struct PendingRef {
        // Owner and index are kept instead of a pointer to the value, because the node vector can
        // still move while records are being read.
        uint32_t owner;
        uint32_t index;
        int32_t id;
        Expect expect;
        // Where the reference record began, so that an error found after the last record still
        // points at its source.
        size_t offset;
    };

    std::span<const uint8_t> m_data;
    size_t m_pos = 0;
    NrbfLimits m_limits;
    // Budget used so far, counted in values: members and elements, plus kNodeCost for each node or
    // library.
    size_t m_values = 0;
    NrbfMessage m_msg;
    std::unordered_map<int32_t, uint32_t> m_nodeById;
    // From the object id that introduced a layout to its index in m_msg.classes.
    std::unordered_map<int32_t, uint32_t> m_classById;
    std::unordered_map<int32_t, std::string> m_libraries;
    std::vector<PendingRef> m_refs;
};

} // namespace

// The returned message owns copies of its texts, so the bytes may be released after the call.
pw::Result<NrbfMessage> ReadNrbf(std::span<const uint8_t> bytes, const NrbfLimits& limits) {
    return Parser(bytes, limits).Run();
}
