// SPDX-License-Identifier: MIT
#include "avatar/a_save_data.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "storage/base64.h"
#include "storage/nrbf_reader.h"
#include "storage/record_layout.h"
#include "tests/storage/nrbf_fixture.h"

namespace {

using nrbf_test::Bytes;
using nrbf_test::LoadHexFixture;

// All twenty part codes are filled in and every code is different, so a stream that swapped or
// dropped a part would no longer match the golden bytes.
ASaveData Dressed() {
    ASaveData d;
    d.sHairBack = "G012", d.sHairAdd = "H003", d.sTail = "U001", d.sWing = "T002", d.sFace = "D004";
    d.sEye = "B007", d.sEyebrow = "A001", d.sMouth = "C010", d.sFaceAdorment = "E005", d.sSocks = "M002";
    d.sShoes = "N006", d.sPants = "K003", d.sShirt = "I021", d.sNecklace = "O001", d.sPose = "L002";
    d.sEarring = "P004", d.sBag = "S003", d.sHairFront = "F009", d.sGlass = "R002", d.sHat = "Q005";
    // The three colour indices differ from one another, so reading one in place of another fails a
    // comparison.
    d.iColorSkinIndex = 3, d.iColorHairIndex = 5, d.iColorEyeIndex = 2;
    // Only four of the mirror flags are set. A writer that gave every flag the same value would be
    // caught.
    d.bMHairBack = d.bMPants = d.bMShoes = d.bMHat = true;
    d.iLayerWing = 1, d.iLayerShirt = 1, d.iLayerEarring = 1;
    return d;
}

// Only the parts that are always worn; everything else "none".
ASaveData MostlyNone() {
    ASaveData d;
    // The loop goes over a table of member pointers and must run before the named codes below are
    // assigned, or it would overwrite them with "none".
    for (auto p : kASaveDataParts) d.*p = "none";
    d.sFace = "D001", d.sEye = "B002", d.sEyebrow = "A001", d.sPants = "J001", d.sHairFront = "F001";
    d.iColorSkinIndex = 1, d.iColorEyeIndex = 4;
    d.bMEye = true;
    d.iLayerWing = 1;
    return d;
}

// Ties one fixture file to the record that must produce it. Three tests walk this table, so a new
// entry is checked for its bytes, its padding, its round trip and its truncations.
struct Golden {
    const char* fixture;
    ASaveData data;
    // Size of the buffer behind the stream, not of the stream itself. The slot text encodes the
    // whole buffer, so this is also the decoded length of a slot.
    size_t capacity;
};

std::vector<Golden> Goldens() {
    return {{"asavedata_fresh.hex", ASaveData{}, 1024},
            {"asavedata_dressed.hex", Dressed(), 1024},
            {"asavedata_none.hex", MostlyNone(), 1024}};
}

TEST(ASaveDataTest, SerialisesByteForByteAsTheGoldenStreams) {
    for (const auto& g : Goldens()) {
        auto expected = LoadHexFixture(g.fixture);
        // An ASSERT leaves the whole test, so an empty fixture also stops the entries after it.
        ASSERT_FALSE(expected.empty()) << g.fixture;
        GrowingBuffer out = SerializeASaveData(g.data);
        // Only the written part is compared with the fixture. The unused rest of the buffer is
        // covered by the capacity check below.
        EXPECT_EQ(std::vector<uint8_t>(out.Written().begin(), out.Written().end()), expected) << g.fixture;
        EXPECT_EQ(out.Capacity(), g.capacity) << g.fixture;
    }
}

TEST(ASaveDataTest, SlotTextIsTheWholeBufferAMessageFollowedOnlyByZeros) {
    for (const auto& g : Goldens()) {
        auto bytes = Base64Decode(ASaveDataToBase64(g.data));
        ASSERT_TRUE(bytes);
        EXPECT_EQ(bytes->size(), g.capacity);
        auto message = ReadNrbf(*bytes);
        ASSERT_TRUE(message) << message.error();
        // The reader reports where the message ends, which is before the end of the buffer. The
        // fixture holds the message alone, so the two lengths must agree.
        EXPECT_EQ(message->length, LoadHexFixture(g.fixture).size());
        // The zero check starts at the first byte after the message. The cast gives the iterator a
        // signed offset.
        EXPECT_TRUE(std::all_of(bytes->begin() + static_cast<long>(message->length), bytes->end(),
                                [](uint8_t b) { return b == 0; }))
            << g.fixture;
    }
}

TEST(ASaveDataTest, RoundTripsThroughTheSlotText) {
    std::vector<ASaveData> records;
    for (const auto& g : Goldens()) records.push_back(g.data);
    ASaveData odd = Dressed();
    // Four awkward strings: empty, null, one with a two-byte UTF-8 character, and one of 200
    // characters. The format stores lengths in groups of seven bits, so 200 needs two length bytes
    // (0xC8 0x01), while the short codes need one.
    odd.sHat = "", odd.sBag = std::nullopt, odd.sTail = "U001\xc3\xa9", odd.sWing = std::string(200, 'T');
    // A negative index and both ends of the Int32 range show that all four bytes and the sign
    // survive.
    odd.iColorSkinIndex = -1, odd.iColorHairIndex = INT32_MAX, odd.iColorEyeIndex = INT32_MIN;
    records.push_back(odd);
    for (const auto& r : records) {
        auto back = ASaveDataFromBase64(ASaveDataToBase64(r));
        ASSERT_TRUE(back) << back.error();
        // The comparison covers null as well: a null string that came back as "" would not be
        // equal.
        EXPECT_EQ(*back, r);
    }
}

TEST(ASaveDataTest, CloneCopiesEveryMemberIndependently) {
    ASaveData original = Dressed();
    ASaveData copy = original.Clone();
    EXPECT_EQ(copy, original);
    // One string, one bool and one int are changed in the copy, and the original is then checked
    // for its old value in each.
    copy.sHat = "none";
    copy.bMHat = false;
    copy.iLayerGlass = 1;
    EXPECT_EQ(original.sHat, "Q005");
    EXPECT_TRUE(original.bMHat);
    EXPECT_EQ(original.iLayerGlass, 0);
}

// A stream as another conforming writer might produce it: another library name and ids, the
// members in another order, extra members and classes, a library record between member values,
// strings defined later and referred to forward, a boxed Int32 in an Object-typed member.
Bytes OtherWriterStream() {
    Bytes b;
    // The header names 40 as the root object, so the class record written below must carry the
    // same id.
    b.Header(40).Library(7, "Pomwick.Records, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null");
    std::vector<std::string> names;
    // The order in which names are added here fixes the order of the type bytes and of the values
    // further down. Change one and the other two must follow.
    for (auto n : kAvatarLayerMembers) names.emplace_back(n);
    for (auto n : kAvatarMirrorMembers) names.emplace_back(n);
    for (auto n : kAvatarPartMembers) names.emplace_back(n);
    names.emplace_back("iColorEyeIndex");
    names.emplace_back("iColorHairIndex");
    names.emplace_back("sExtra");
    names.emplace_back("iColorSkinIndex"); // declared Object, holds a boxed Int32
    names.emplace_back("oExtra");
    // Starts the root class record: record type, object id, class name, member count. The count is
    // 6 + 20 + 20 + 5 = 51.
    b.U8(5).I32(40).Str("ASaveData").I32(static_cast<int32_t>(names.size()));
    for (const auto& n : names) b.Str(n);
    // One type byte for each name, in name order: 0 for a primitive, 1 for a string, 2 for Object,
    // 4 for a class.
    for (int i = 0; i < 6; ++i) b.U8(0);
    for (int i = 0; i < 20; ++i) b.U8(0);
    for (int i = 0; i < 20; ++i) b.U8(1);
    b.U8(0).U8(0).U8(1).U8(2).U8(4);
    // The second type list has entries only for members that need more detail: 8 for Int32, 1 for
    // Boolean, and a class name with its library id. Strings and the Object member add nothing
    // here.
    for (int i = 0; i < 6; ++i) b.U8(8);
    for (int i = 0; i < 20; ++i) b.U8(1);
    b.U8(8).U8(8).Str("Extra").I32(7);
    b.I32(7);
    // values
    for (int i = 0; i < 6; ++i) b.I32(i % 2);
    for (int i = 0; i < 20; ++i) b.U8(i == 11 ? 1 : 0); // bMPants
    // The index follows the order of kAvatarPartMembers. Parts without a special case get a code
    // made from it: 0 gives "A000" and 18 gives "S008", the values the test below expects in
    // sHairBack and sGlass.
    for (int i = 0; i < 20; ++i) {
        if (i == 5) b.Library(9, "Extras, Version=1.0.0.0"); // a library may precede any record
        // String 77 is written only after the root object, so the reader can't settle this member
        // until it has read further.
        if (i == 11) b.Ref(77);                    // sPants: forward reference
        else if (i == 2) b.U8(10);                 // sTail: null
        else if (i == 19) b.Ref(501);              // sHat: the same "none" object as sMouth
        else if (i == 7) b.String(501, "none");
        else b.String(100 + i, std::string(1, static_cast<char>('A' + i)) + "00" + std::to_string(i % 10));
    }
    // Eye colour first, then hair colour, as in the name list.
    b.I32(6).I32(5);
    b.String(600, "ignored");
    b.U8(8).U8(8).I32(4);                          // boxed Int32
    b.Ref(300);
    // later objects: the extra class and the forward-referenced string
    b.U8(5).I32(300).Str("Extra").I32(1).Str("x").U8(0).U8(9).I32(9).I64(-5);
    b.String(77, "K007");
    return b.End();
}

TEST(ASaveDataTest, ReadsAStreamFromAnotherWriterByMemberName) {
    auto decoded = DeserializeASaveData(OtherWriterStream().v);
    ASSERT_TRUE(decoded) << decoded.error();
    const ASaveData& d = *decoded;
    EXPECT_EQ(d.sPants, "K007");
    EXPECT_EQ(d.sTail, std::nullopt);
    EXPECT_EQ(d.sMouth, "none");
    EXPECT_EQ(d.sHat, "none");
    EXPECT_EQ(d.sHairBack, "A000");
    EXPECT_EQ(d.sGlass, "S008");
    EXPECT_TRUE(d.bMPants);
    EXPECT_FALSE(d.bMHat);
    EXPECT_EQ(d.iColorSkinIndex, 4);
    EXPECT_EQ(d.iColorHairIndex, 5);
    EXPECT_EQ(d.iColorEyeIndex, 6);
    // The layer flags were written as 0, 1, 0, 1, 0, 1, so a value taken from the neighbouring
    // member would show.
    EXPECT_EQ(d.iLayerWing, 0);
    EXPECT_EQ(d.iLayerShoes, 1);
    EXPECT_EQ(d.iLayerGlass, 1);
}

// Replaces the first occurrence of `from` in the golden "none" stream.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, const std::vector<uint8_t>& from, const std::vector<uint8_t>& to) {
    auto it = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    EXPECT_NE(it, bytes.end());
    // EXPECT_NE records a failure but lets the function go on, and erasing from the end iterator
    // would be undefined, so the bytes go back unchanged.
    if (it == bytes.end()) return bytes;
    // The offset is taken before the erase, because erasing makes the iterator invalid.
    auto at = it - bytes.begin();
    bytes.erase(it, it + static_cast<long>(from.size()));
    bytes.insert(bytes.begin() + at, to.begin(), to.end());
    return bytes;
}

// Encodes a string as the stream does, with its length first: "sHat" becomes 04 73 48 61 74.
// Searching with the length byte keeps a match from starting inside a longer name. One length byte
// is enough only up to 127 characters.
std::vector<uint8_t> Str(std::string_view s) {
    std::vector<uint8_t> v{static_cast<uint8_t>(s.size())};
    v.insert(v.end(), s.begin(), s.end());
    return v;
}

TEST(ASaveDataTest, RejectsSlotsThatAreNotAnAvatarRecord) {
    auto golden = LoadHexFixture("asavedata_none.hex");
    auto text = [](const std::vector<uint8_t>& b) { return Base64Encode(b); };
    // Each pair is a slot text and a fragment its error must contain. The renamed class and member
    // keep their length, so the stream stays well formed and only the name check can refuse it.
    const std::pair<std::string, std::string> cases[] = {
        {"", "truncated"},
        {"empty", "base64"},
        {"AAEAAAD/////AQAAAAAAAAA=", "truncated"},
        {text(Patched(golden, Str("ASaveData"), Str("BSaveData"))), "holds a BSaveData"},
        {text(Patched(golden, Str("sHat"), Str("sHut"))), "member sHat is missing"},
        // iColorSkinIndex's type byte Int32 -> Single: the member is no longer an Int32.
        {text(Patched(golden, {0x00, 0x08, 0x08, 0x08, 0x01}, {0x00, 0x0B, 0x08, 0x08, 0x01})), "iColorSkinIndex is not an Int32"},
        // bMHairBack declared Int32: four bytes taken, the rest misaligned, the stream refused.
        {text(Patched(golden, {0x08, 0x08, 0x08, 0x01}, {0x08, 0x08, 0x08, 0x08})), "nrbf"},
        {text(std::vector<uint8_t>(golden.begin(), golden.end() - 1)), "truncated"},
    };
    for (const auto& [slot, reason] : cases) {
        auto decoded = ASaveDataFromBase64(slot);
        ASSERT_FALSE(decoded) << slot;
        EXPECT_NE(decoded.error().find(reason), std::string::npos) << decoded.error();
    }
}

TEST(ASaveDataTest, RejectsEveryTruncationOfTheGoldenStreams) {
    for (const auto& g : Goldens()) {
        auto bytes = LoadHexFixture(g.fixture);
        // Every proper prefix is tried, from zero bytes up to one byte short. The full stream must
        // then load, which shows that the refusals come from the cut.
        for (size_t n = 0; n < bytes.size(); ++n)
            EXPECT_FALSE(DeserializeASaveData(std::span(bytes).first(n))) << g.fixture << " cut at " << n;
        EXPECT_TRUE(DeserializeASaveData(bytes)) << g.fixture;
    }
}

} // namespace
