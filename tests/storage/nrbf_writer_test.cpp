// SPDX-License-Identifier: MIT
#include "storage/nrbf_writer.h"

#include <gtest/gtest.h>

#include "tests/storage/nrbf_fixture.h"

namespace {

using nrbf_test::Bytes;

// Copies the bytes out, so the result stays valid when the buffer is the temporary that Finish()
// returned.
std::vector<uint8_t> WrittenOf(const GrowingBuffer& b) { return {b.Written().begin(), b.Written().end()}; }

// Header, library and class record of a class "C" in library "L" with the given members.
Bytes Prologue(std::initializer_list<std::pair<std::string_view, std::pair<uint8_t, int>>> members) {
    Bytes b;
    b.Header().Library(2, "L").U8(5).I32(1).Str("C").I32(static_cast<int32_t>(members.size()));
    // The format lists all names, then all types, then all type infos, so the members are walked
    // three times. The info is -1 for a type that has none: {7, 8} adds the byte 8, {6, -1} adds
    // nothing.
    for (const auto& m : members) b.Str(m.first);
    for (const auto& m : members) b.U8(m.second.first);
    for (const auto& m : members)
        if (m.second.second >= 0) b.U8(static_cast<uint8_t>(m.second.second));
    return b.I32(2);
}

TEST(NrbfWriterTest, HandsOutIdsInOrderOfFirstUseAndWritesArraysAfterTheMembers) {
    const NrbfMemberSpec members[] = {
        {"s1", NrbfBinaryType::String},
        {"a", NrbfBinaryType::StringArray},
        {"s2", NrbfBinaryType::String},
        {"n", NrbfBinaryType::PrimitiveArray, NrbfPrimitiveType::Int32},
        {"s3", NrbfBinaryType::String},
        {"b", NrbfBinaryType::PrimitiveArray, NrbfPrimitiveType::Boolean},
    };
    std::vector<NullableString> a = {"p", "r", "q"};
    std::vector<int32_t> n = {-1, 7};
    std::vector<bool> flags = {true, false, true};

    // The writer takes no member names in its calls: values are matched to the members by
    // position, so the calls below follow the order of the list.
    NrbfWriter w("L", "C", members);
    w.WriteString("p");
    w.WriteStringArray(a);
    w.WriteString("q");
    w.WriteInt32Array(n);
    w.WriteString(std::nullopt);
    w.WriteBoolArray(flags);
    GrowingBuffer out = w.Finish();

    Bytes expected = Prologue({{"s1", {1, -1}}, {"a", {6, -1}}, {"s2", {1, -1}}, {"n", {7, 8}}, {"s3", {1, -1}}, {"b", {7, 1}}});
    // The root has id 1 and the library 2, so "p" gets 3. An array gets its id when its member is
    // written (4, 6, 7), long before its contents; the null takes no id.
    expected.String(3, "p").Ref(4).String(5, "q").Ref(6).U8(10).Ref(7);
    // "r" is first met while the contents of "a" are written, after every member, so it gets 8
    // although it stands between 3 and 5.
    expected.U8(17).I32(4).I32(3).Ref(3).String(8, "r").Ref(5);          // a: "p" and "q" already written
    expected.U8(15).I32(6).I32(2).U8(8).I32(-1).I32(7);                   // n
    expected.U8(15).I32(7).I32(3).U8(1).Raw({1, 0, 1});                   // b
    expected.End();
    EXPECT_EQ(WrittenOf(out), expected.v);
}

TEST(NrbfWriterTest, CodesRunsOfNullArrayItemsByLength) {
    struct Case {
        std::vector<NullableString> items;
        Bytes elements;
    };
    std::vector<Case> cases;
    // The three forms by run length: one null is an ObjectNull, 2 to 255 use a one-byte count, and
    // 256 or more a four-byte count. The cases sit on both sides of each boundary.
    cases.push_back({{std::nullopt}, Bytes().U8(10)});
    cases.push_back({{std::nullopt, std::nullopt}, Bytes().U8(13).U8(2)});
    cases.push_back({std::vector<NullableString>(255), Bytes().U8(13).U8(255)});
    cases.push_back({std::vector<NullableString>(256), Bytes().U8(14).I32(256)});
    // A string ends a run, so these nulls are coded as runs of 1, 2 and 1. The array itself has id
    // 3, which makes "x" 4.
    cases.push_back({{std::nullopt, "x", std::nullopt, std::nullopt, "x", std::nullopt},
                     Bytes().U8(10).String(4, "x").U8(13).U8(2).Ref(4).U8(10)});
    cases.push_back({{"", ""}, Bytes().String(4, "").Ref(4)});
    for (const auto& c : cases) {
        const NrbfMemberSpec members[] = {{"a", NrbfBinaryType::StringArray}};
        NrbfWriter w("L", "C", members);
        w.WriteStringArray(c.items);
        Bytes expected = Prologue({{"a", {6, -1}}});
        expected.Ref(3).U8(17).I32(3).I32(static_cast<int32_t>(c.items.size())).Append(c.elements).End();
        EXPECT_EQ(WrittenOf(w.Finish()), expected.v) << c.items.size() << " items";
    }
}

TEST(NrbfWriterTest, WritesNullMembersOneByOneAndLongStringLengthsInSevenBitGroups) {
    const NrbfMemberSpec members[] = {
        {"a", NrbfBinaryType::String}, {"b", NrbfBinaryType::String}, {"c", NrbfBinaryType::StringArray},
        {"d", NrbfBinaryType::String},
    };
    std::string text(300, 'z');
    NrbfWriter w("L", "C", members);
    // Three nulls in a row, yet each member gets its own ObjectNull; runs are joined inside arrays
    // only.
    w.WriteString(std::nullopt);
    w.WriteString(std::nullopt);
    w.WriteNull();
    w.WriteString(text);
    auto out = WrittenOf(w.Finish());

    Bytes expected = Prologue({{"a", {1, -1}}, {"b", {1, -1}}, {"c", {6, -1}}, {"d", {1, -1}}});
    // 300 is 2 * 128 + 44: the low group 0x2C with the continuation bit is 0xAC, then 0x02. The
    // bytes are spelt out, so the check does not lean on the prefix code in Str.
    expected.U8(10).U8(10).U8(10).U8(6).I32(3).Raw({0xAC, 0x02});
    expected.v.insert(expected.v.end(), text.begin(), text.end());
    expected.End();
    EXPECT_EQ(out, expected.v);
}

} // namespace
