// SPDX-License-Identifier: MIT
#include "storage/nrbf_reader.h"

#include <bit>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "tests/storage/nrbf_fixture.h"

namespace {

using nrbf_test::Bytes;

// Header and library, then class "C" (id 1) with one member "m" of the given type bytes.
Bytes OneMember(std::initializer_list<uint8_t> typeAndInfo) {
    // The list holds the binary type and then its type info: {0, 8} is a primitive Int32, {1} a
    // string, which has no info byte.
    Bytes b;
    b.Header().Library(2, "L").U8(5).I32(1).Str("C").I32(1).Str("m").Raw(typeAndInfo);
    // The library id ends the class record, so the stream stops just where the value of "m"
    // belongs. Callers append that value and End(), or leave them out on purpose.
    return b.I32(2);
}

// Follows a value to the node it stands for. v->node is an index into m.nodes, not the object id
// from the stream, and the result is a reference into m, so the message must outlive it.
const NrbfNode& NodeOf(const NrbfMessage& m, const NrbfValue* v) {
    EXPECT_TRUE(v && v->kind == NrbfValue::Kind::Node);
    return m.nodes[v->node];
}

TEST(NrbfReaderTest, ReadsSystemClassesOtherPrimitivesNestedObjectsAndArraysOfEveryShape) {
    Bytes b = nrbf_test::EveryShapeStream();
    auto m = ReadNrbf(b.v);
    ASSERT_TRUE(m) << m.error();
    const NrbfNode& root = m->Root();
    EXPECT_EQ(m->ClassOf(root).name, "Root");
    EXPECT_EQ(m->ClassOf(root).library, "Game");

    // A primitive is kept as 64 raw bits whatever its type, so a Double has to be copied back bit
    // by bit; a numeric cast would give a huge integer instead of 1.5.
    uint64_t bits = m->FindMember(root, "d")->bits;
    double dv = 0;
    std::memcpy(&dv, &bits, 8);
    EXPECT_EQ(dv, 1.5);
    // The Char is stored as UTF-8 but read as a code unit: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    EXPECT_EQ(m->FindMember(root, "c")->bits, 0xE9u);
    // A Decimal does not fit the bits, which here are a key into m->decimals. Its text is kept as
    // written, with the trailing zero.
    EXPECT_EQ(m->decimals.at(m->FindMember(root, "dec")->bits), "-12.50");
    EXPECT_EQ(m->FindMember(root, "t")->bits, 0x4000000000000123u);
    EXPECT_TRUE(m->FindMember(root, "o")->Is(NrbfPrimitiveType::Int16));
    // The bytes FD FF are 0xFFFD, and a signed type is sign-extended to 64 bits. Without that this
    // would read 65533.
    EXPECT_EQ(static_cast<int64_t>(m->FindMember(root, "o")->bits), -3);
    EXPECT_EQ(m->FindMember(root, "u64")->bits, UINT64_MAX);

    // The root refers to ids 10, 11 and 12 before their records appear, so these lookups also show
    // that forward references are resolved.
    const NrbfNode& grid = NodeOf(*m, m->FindMember(root, "grid"));
    EXPECT_EQ(grid.shape, NrbfArrayShape::Rectangular);
    EXPECT_EQ(grid.lengths, (std::vector<int32_t>{2, 3}));
    ASSERT_EQ(grid.values.size(), 6u);
    // Elements lie flat with the last index running fastest: [1,2] of a 2 by 3 array is at 1 * 3 +
    // 2 = 5, and holds 5 * 10.
    EXPECT_EQ(grid.values[5].bits, 50u);

    const NrbfNode& jag = NodeOf(*m, m->FindMember(root, "jag"));
    EXPECT_EQ(jag.shape, NrbfArrayShape::Jagged);
    const NrbfNode& inner = NodeOf(*m, &jag.values[0]);
    EXPECT_EQ(inner.values[1].bits, 8u);
    EXPECT_TRUE(jag.values[1].IsNull());

    const NrbfNode& kids = NodeOf(*m, m->FindMember(root, "kids"));
    ASSERT_EQ(kids.values.size(), 4u);
    // The second Kid's record holds just its own id, the id of the first Kid and the value 42. Its
    // class name and member list come from the first one's record.
    const NrbfNode& kid2 = NodeOf(*m, &kids.values[1]);
    EXPECT_EQ(m->ClassOf(kid2).name, "Kid");
    EXPECT_EQ(m->FindMember(kid2, "n")->bits, 42u);
    EXPECT_EQ(NodeOf(*m, &kids.values[2]).text, "hi");
    EXPECT_TRUE(kids.values[3].IsNull());

    const NrbfNode& ver = NodeOf(*m, m->FindMember(root, "ver"));
    // A system class record carries no library id. This one has no member types either, so each of
    // its Int32 values arrives as a boxed primitive and must still read as a plain value.
    EXPECT_TRUE(m->ClassOf(ver).system);
    EXPECT_EQ(m->FindMember(ver, "_Major")->bits, 4u);
}

TEST(NrbfReaderTest, IgnoresEverythingAfterMessageEnd) {
    Bytes b = OneMember({0, 8});
    b.I32(5).End().Raw({0xFF, 0x00, 0x13, 0x37});
    auto m = ReadNrbf(b.v);
    ASSERT_TRUE(m) << m.error();
    // The length counts the MessageEnd byte but none of the four bytes after it, so a caller can
    // tell where the message stops inside a larger buffer.
    EXPECT_EQ(m->length, b.v.size() - 4);
}

TEST(NrbfReaderTest, LetsARunOfNullsSpanConsecutiveMembers) {
    Bytes b;
    b.Header().Library(2, "L").U8(5).I32(1).Str("C").I32(3).Str("a").Str("b").Str("c").Raw({1, 1, 1}).I32(2);
    // One record stands for the nulls of both "a" and "b", so the reader has to move on two
    // members before it takes the string for "c".
    b.U8(13).U8(2).String(3, "x").End();
    auto m = ReadNrbf(b.v);
    ASSERT_TRUE(m) << m.error();
    EXPECT_TRUE(m->FindMember(m->Root(), "b")->IsNull());
    EXPECT_EQ(NodeOf(*m, m->FindMember(m->Root(), "c")).text, "x");
}

// Ill-formed UTF-8 in a string reads as .NET's decoder reads it: each maximal ill-formed
// subpart becomes one U+FFFD, and the record stays readable.
TEST(NrbfReaderTest, ReadsIllFormedUtf8InStringsAsReplacementCharacters) {
    const std::string R = "\xEF\xBF\xBD";
    struct Case { std::string bytes, text; } cases[] = {
        {"a\xC0\xAF" "b", "a" + R + R + "b"},       // overlong: neither byte starts a character
        {"\xE2\x82", R},                            // truncated euro sign
        {"\xE2\x82" "x", R + "x"},
        {"\xED\xA0\x80", R + R + R},               // a surrogate
        {"\xF4\x90\x80\x80", R + R + R + R},      // past U+10FFFF
        {"\xF0\x9F\x98" "!", R + "!"},              // three bytes of an emoji
        {"\xFF\xFE", R + R},
        {"\xE2\x82\xAC \xF0\x9F\x98\x80", "\xE2\x82\xAC \xF0\x9F\x98\x80"},   // valid stays
    };
    for (const Case& c : cases) {
        // The string is the root object itself. Its length prefix counts the raw bytes, so a
        // replacement that makes the text longer (C0 AF grows from two bytes to six) must not move
        // the place where MessageEnd is read.
        auto m = ReadNrbf(Bytes().Header().String(1, c.bytes).End().v);
        ASSERT_TRUE(m) << m.error();
        EXPECT_EQ(m->Root().text, c.text);
    }
}

// One stream that must be refused. The reason is a part of the expected error text, enough to show
// that the intended check fired and not another one.
struct Malformed {
    const char* name;
    Bytes bytes;
    const char* reason;
};

std::vector<Malformed> MalformedCases() {
    std::vector<Malformed> c;
    auto add = [&](const char* name, Bytes b, const char* reason) { c.push_back({name, std::move(b), reason}); };

    add("empty", Bytes(), "truncated");
    add("no header", Bytes().Library(2, "L").End(), "SerializationHeader");
    add("version 2.0", Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0).End(), "version 2.0");
    // The member's value is complete here; just the closing MessageEnd is absent.
    add("no MessageEnd", OneMember({0, 8}).I32(5), "truncated");
    add("root missing", Bytes().Header(9).String(3, "x").End(), "root object id 9");
    // The prefix itself is well formed: its five groups of seven bits give 0x7FFFFFFF, the largest
    // length, so the check against the remaining bytes has to catch it.
    add("string past the end", Bytes().Header().U8(6).I32(1).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x07}), "runs past the end");
    add("length prefix of six bytes", Bytes().Header().U8(6).I32(1).Raw({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}), "bad length prefix");
    // Every member name takes at least one byte, so a count above the number of bytes left can be
    // refused by itself.
    add("huge member count", Bytes().Header().Library(2, "L").U8(5).I32(1).Str("C").I32(0x7FFFFFFF), "exceeds the remaining bytes");
    add("negative member count", Bytes().Header().Library(2, "L").U8(5).I32(1).Str("C").I32(-1), "negative member count");
    add("unknown library", Bytes().Header().U8(5).I32(1).Str("C").I32(0).I32(2).End(), "unknown library id 2");
    add("library twice", Bytes().Header().Library(2, "L").Library(2, "M").String(1, "x").End(), "library id 2 defined twice");
    add("object id twice", Bytes().Header().String(1, "x").String(1, "y").End(), "object id 1 defined twice");
    add("invalid binary type", OneMember({9}), "invalid binary type 9");
    add("primitive type 4", OneMember({0, 4}), "invalid primitive type 4");
    // 18 is a real primitive type code, but strings have a binary type of their own and may not be
    // declared as primitives.
    add("primitive type String", OneMember({0, 18}), "invalid primitive type 18");
    add("Boolean 2", OneMember({0, 1}).U8(2).End(), "neither 0 nor 1");
    // References may point forward, so an unknown id becomes an error when no later record has
    // defined it.
    add("dangling reference", OneMember({1}).Ref(99).End(), "undefined object id 99");
    // The declared type binds the target of a reference too, not just a value written inline as in
    // the next two cases.
    add("string member holds an array", OneMember({1}).Ref(3).U8(15).I32(3).I32(0).U8(8).End(), "where a string belongs");
    add("string member holds an inline object", OneMember({1}).U8(5).I32(3).Str("D").I32(0).I32(2).End(), "where a string belongs");
    add("string member holds a boxed primitive", OneMember({1}).U8(8).U8(8).I32(1).End(), "boxed primitive");
    add("Int32 array member holds Booleans", OneMember({7, 8}).Ref(3).U8(15).I32(3).I32(1).U8(1).U8(1).End(),
        "primitive array");
    add("string array member holds objects", OneMember({6}).Ref(3).U8(16).I32(3).I32(0).End(), "string array");
    add("self-containing array", Bytes().Header().U8(16).I32(1).I32(1).Ref(1).End(), "contains itself");
    add("two arrays containing each other",
        Bytes().Header().U8(16).I32(1).I32(1).Ref(2).U8(16).I32(2).I32(1).Ref(1).End(), "contains itself");
    // 0x80000 Int32 elements need 2 MiB and a single byte follows. The next case asks for
    // 0x40000000 elements, or 2^32 bytes, a size that would wrap to 0 in 32 bits.
    add("huge primitive array", Bytes().Header().U8(15).I32(1).I32(0x80000).U8(8).End(), "run past the end");
    add("primitive array over the limit", Bytes().Header().U8(15).I32(1).I32(0x40000000).U8(8).End(), "more than");
    // A null run claims two billion elements in five bytes, so comparing the count with the
    // remaining bytes would prove nothing here; the value limit has to stop it.
    add("huge string array of nulls", Bytes().Header().U8(17).I32(1).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF).End(),
        "more than");
    add("negative array length", Bytes().Header().U8(17).I32(1).I32(-2).End(), "negative array length");
    add("null run overruns the array", Bytes().Header().U8(17).I32(1).I32(3).U8(13).U8(4).End(), "overruns");
    add("null run overruns the members", OneMember({1}).U8(13).U8(2).End(), "overruns the members");
    add("null run of 0", Bytes().Header().U8(17).I32(1).I32(3).U8(13).U8(0).End(), "count of 0");
    add("negative null run", Bytes().Header().U8(17).I32(1).I32(3).U8(14).I32(-1).End(), "count of -1");
    add("rank 0", Bytes().Header().U8(7).I32(1).U8(2).I32(0).End(), "invalid rank");
    add("single array of rank 2", Bytes().Header().U8(7).I32(1).U8(0).I32(2).I32(1).I32(1).U8(0).U8(8).End(), "invalid rank");
    // Each length is acceptable alone, but the product is 2^48, which 32-bit arithmetic would turn
    // into 0, an empty array.
    add("rectangular product too large",
        Bytes().Header().U8(7).I32(1).U8(2).I32(3).I32(0x10000).I32(0x10000).I32(0x10000).U8(2).End(), "more than");
    add("invalid array shape", Bytes().Header().U8(7).I32(1).U8(6).I32(1).End(), "invalid array shape 6");
    add("ClassWithId without metadata", Bytes().Header().U8(1).I32(1).I32(5).End(), "unknown metadata id 5");
    add("MethodCall", Bytes().Header().U8(21).I32(0).End(), "unexpected MethodCall");
    add("unknown record type", Bytes().Header().U8(0x30).End(), "unknown record type 48");
    // References and nulls are valid as member values or elements, but not as records standing
    // alone between objects.
    add("reference at top level", Bytes().Header().Ref(1).End(), "unexpected MemberReference");
    add("null at top level", Bytes().Header().U8(10).End(), "unexpected ObjectNull");
    add("second header", Bytes().Header().Header().End(), "unexpected SerializationHeader");
    add("MessageEnd as a member value", OneMember({1}).End(), "unexpected MessageEnd");
    // A Char is one UTF-16 code unit, and this well-formed four-byte character, U+1F600, would
    // need two.
    add("Char outside the BMP", OneMember({0, 3}).Raw({0xF0, 0x9F, 0x98, 0x80}).End(), "Basic Multilingual Plane");
    add("Char not UTF-8", OneMember({0, 3}).Raw({0xFF}).End(), "UTF-8 Char");
    add("Decimal not a number", OneMember({0, 5}).Str("1e5").End(), "is not a number");

    // Each array has one element, which is the next array. The innermost element and MessageEnd
    // are left out, so the depth has to be refused at level 65, before the reader reaches the end
    // of the bytes.
    Bytes deep = Bytes().Header();
    for (int i = 0; i < 100; ++i) deep.U8(16).I32(i + 1).I32(1);
    add("nested too deep", deep, "nested deeper than 64");
    return c;
}

TEST(NrbfReaderTest, RejectsMalformedInputWithTheCause) {
    for (const auto& m : MalformedCases()) {
        auto read = ReadNrbf(m.bytes.v);
        ASSERT_FALSE(read) << m.name;
        EXPECT_NE(read.error().find(m.reason), std::string::npos) << m.name << ": " << read.error();
        // rfind with position 0 matches at the very start or not at all, so this checks for a
        // prefix.
        EXPECT_EQ(read.error().rfind("nrbf: ", 0), 0u) << m.name << ": " << read.error();
    }
}

TEST(NrbfReaderTest, HonoursTheValueLimit) {
    Bytes b = Bytes().Header().U8(17).I32(1).I32(1000).U8(14).I32(1000).End();
    EXPECT_TRUE(ReadNrbf(b.v));
    // The 1000 nulls come from one short record, yet each counts as a value: a limit of 999 is one
    // too few.
    EXPECT_FALSE(ReadNrbf(b.v, {.maxValues = 999}));
}

// Records that hold no members still take memory: a run of them, each a few bytes long, is held
// to the same limit as members and elements are.
TEST(NrbfReaderTest, CountsStringsObjectsArraysAndLibrariesWithinTheValueLimit) {
    struct Case {
        const char* name;
        std::function<void(Bytes&, int32_t id)> record;   // one record of that kind with object id `id`
    };
    const Case cases[] = {
        {"string", [](Bytes& b, int32_t id) { b.String(id, "a"); }},
        {"library", [](Bytes& b, int32_t id) { b.Library(id, "L"); }},
        {"empty array", [](Bytes& b, int32_t id) { b.U8(17).I32(id).I32(0); }},
        {"object of no members", [](Bytes& b, int32_t id) { b.U8(4).I32(id).Str("E").I32(0); }},
    };
    constexpr int32_t kRecords = 300;
    for (const Case& c : cases) {
        Bytes b = Bytes().Header(1).String(1, "root");
        for (int32_t i = 0; i < kRecords; ++i) c.record(b, i + 2);
        b.End();
        // The same stream must read under the default limit first, so that the refusal below can
        // come from the lower limit alone.
        ASSERT_TRUE(ReadNrbf(b.v)) << c.name;
        // The root string counts as well: with the 300 records there are at least 301 values
        // against a limit of 300.
        auto m = ReadNrbf(b.v, {.maxValues = kRecords});
        ASSERT_FALSE(m) << c.name << ": " << kRecords << " records read within a limit of as many values";
        EXPECT_NE(m.error().find("more than 300"), std::string::npos) << c.name << ": " << m.error();
    }
}

TEST(NrbfReaderTest, RefusesAMessageOfManyTinyStringsAtTheDefaultLimit) {
    Bytes b = Bytes().Header(1);
    // Each record takes 7 bytes (type, four of id, length, letter), so the whole stream is about 2
    // MB and is refused for its number of objects, not its size.
    for (int32_t i = 1; i <= 300'000; ++i) b.String(i, "a");
    b.End();
    auto m = ReadNrbf(b.v);
    ASSERT_FALSE(m) << "300,000 strings of one letter were read";
    EXPECT_NE(m.error().find("more than"), std::string::npos) << m.error();
}

} // namespace
