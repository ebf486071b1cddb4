// SPDX-License-Identifier: MIT
#include "storage/s_save_data.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "storage/base64.h"
#include "storage/nrbf_reader.h"
#include "storage/nrbf_writer.h"

namespace {

// An empty scene at full size: five avatar slots and 150 item slots, with every count 0. The array
// lengths and null runs expected below follow from these two numbers.
SSaveData Fresh() {
    SSaveData d;
    d.InitAvatars(5);
    d.InitItems(150);
    return d;
}

// Two avatars and three items, as the scene editor would store them.
SSaveData Composed() {
    // Slots past the counts keep their defaults. CutToCounts depends on this: whatever it cuts off
    // can be restored without loss.
    SSaveData d = Fresh();
    d.iCountAvatar = 2;
    // Fills every part array for both avatars through member pointers. It has to come before the
    // lines that give single parts other codes, or it would overwrite them.
    for (auto p : kSSaveDataAvatarParts) (d.*p)[0] = (d.*p)[1] = "none";
    d.sEyebrow = {"A001", "A002", std::nullopt, std::nullopt, std::nullopt};
    d.sPants[0] = "K003", d.sPants[1] = "J010";
    d.iColorHairIndex[1] = 4;
    d.bMPants[0] = true;
    d.iLayerWing[0] = d.iLayerWing[1] = 1;
    d.iAvatarX[0] = 12, d.iAvatarY[0] = -7, d.iAvatarX[1] = -300, d.bMAvatar[1] = true;
    // The same name twice, so that the writer has a repeated string to store once.
    d.iCountEtc = 2, d.sEtc[0] = "B004", d.sEtc[1] = "B004", d.iEtcX[1] = 99, d.bMEtc[0] = true;
    d.iCountSpeechBubble = 1, d.sSpeechBubble[0] = "D002", d.sSpeechBubbleText[0] = "Hello, \xea\xb3\xb0!";
    d.iBackgroundIndex = 17;
    return d;
}

TEST(SSaveDataTest, InitCreatesTheArraysOfEachGroupFilledWithDefaults) {
    SSaveData d = Fresh();
    // Strings(5) is five nulls, not five empty texts. The two are stored differently, so the
    // default matters to the bytes written.
    for (auto p : kSSaveDataAvatarParts) EXPECT_EQ(d.*p, SSaveData::Strings(5));
    for (auto p : kSSaveDataAvatarMirrors) EXPECT_EQ(d.*p, SSaveData::Bools(5, false));
    for (auto p : kSSaveDataAvatarLayers) EXPECT_EQ(d.*p, SSaveData::Ints(5, 0));
    EXPECT_EQ(d.iAvatarY.size(), 5u);
    EXPECT_EQ(d.bMAvatar.size(), 5u);
    EXPECT_EQ(d.sSpeechBubbleText, SSaveData::Strings(150));
    EXPECT_EQ(d.iFontY, SSaveData::Ints(150, 0));
    EXPECT_EQ(d.bMPet, SSaveData::Bools(150, false));
}

TEST(SSaveDataTest, RoundTripsThroughTheSlotText) {
    // The first scene is all nulls and zeros, the second mixes set slots with defaults, negative
    // positions and text outside ASCII.
    for (const SSaveData& d : {Fresh(), Composed()}) {
        auto back = SSaveDataFromBase64(SSaveDataToBase64(d));
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(*back, d);
    }
}

TEST(SSaveDataTest, StoresArraysByReferenceInMemberOrderFollowedOnlyByZeros) {
    auto bytes = Base64Decode(SSaveDataToBase64(Composed()));
    ASSERT_TRUE(bytes);
    auto m = ReadNrbf(*bytes);
    ASSERT_TRUE(m) << m.error();

    // 69 array members referenced with ids 3..71 and written in that order after the root.
    const NrbfNode& root = m->Root();
    // Six plain Int32 members come first (five counts and the background index), then the 69
    // arrays: 6 + 69 = 75.
    ASSERT_EQ(root.values.size(), 75u);
    std::vector<int32_t> arrayIds;
    for (const auto& n : m->nodes)
        if (n.kind == NrbfNode::Kind::Array) arrayIds.push_back(n.id);
    ASSERT_EQ(arrayIds.size(), 69u);
    // Ids 1 and 2 belong to the root and the library, so array i has id 3 + i, and the member at
    // index 6 + i must point to it. Strings are first met inside the arrays and so take ids from
    // 72 on.
    for (size_t i = 0; i < arrayIds.size(); ++i) {
        EXPECT_EQ(arrayIds[i], static_cast<int32_t>(3 + i));
        EXPECT_EQ(m->nodes[root.values[6 + i].node].id, arrayIds[i]);
    }
    // Each distinct string is one object: "none" and the repeated item name once.
    auto count = [&](std::string_view text) {
        return std::count_if(m->nodes.begin(), m->nodes.end(),
                             [&](const NrbfNode& n) { return n.kind == NrbfNode::Kind::String && n.text == text; });
    };
    EXPECT_EQ(count("none"), 1);
    EXPECT_EQ(count("B004"), 1);

    // The slot text encodes the whole buffer, not just the bytes written. Its size starts at 256
    // and doubles until the message fits: a message of 5000 bytes would give 8192, the rest being
    // zeros.
    size_t capacity = 256;
    while (capacity < m->length) capacity *= 2;
    EXPECT_EQ(bytes->size(), capacity);
    EXPECT_TRUE(std::all_of(bytes->begin() + static_cast<long>(m->length), bytes->end(), [](uint8_t b) { return b == 0; }));
}

TEST(SSaveDataTest, WritesNullRunsOfTheFreshArraysAsSingleRecords) {
    GrowingBuffer out = SerializeSSaveData(Fresh());
    std::vector<uint8_t> bytes(out.Written().begin(), out.Written().end());
    auto contains = [&](std::vector<uint8_t> pattern) {
        return std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end()) != bytes.end();
    };
    // sHairBack (id 3): five nulls in one ObjectNullMultiple256; sEtc (id 52): 150 nulls.
    EXPECT_TRUE(contains({0x11, 0x03, 0, 0, 0, 0x05, 0, 0, 0, 0x0D, 0x05}));
    // 0x34 is id 52. 0x96 is 150, first as the array's four-byte length and then as the run's
    // count, which still fits in one byte.
    EXPECT_TRUE(contains({0x11, 0x34, 0, 0, 0, 0x96, 0, 0, 0, 0x0D, 0x96}));
    // iAvatarX (id 57): Int32[5] written as one primitive array.
    EXPECT_TRUE(contains({0x0F, 0x39, 0, 0, 0, 0x05, 0, 0, 0, 0x08}));
    // Unlike the slot text, the written bytes end with the message itself: the last one is
    // MessageEnd, with no zeros after it.
    EXPECT_EQ(bytes.back(), 0x0B);
}

TEST(SSaveDataTest, RejectsCountsThatDoNotFitTheirArraysAndRecordsOfOtherClasses) {
    struct Case {
        const char* name;
        SSaveData data;
        const char* reason;
    };
    // The writer stores these inconsistent scenes as they are, so each case goes through the real
    // slot text and is refused on reading.
    std::vector<Case> cases;
    cases.push_back({"too many items", Fresh(), "count 151 does not fit member sEtc"});
    cases.back().data.iCountEtc = 151;
    cases.push_back({"negative count", Fresh(), "count -1 does not fit member sPet"});
    cases.back().data.iCountPet = -1;
    cases.push_back({"short avatar array", Fresh(), "count 2 does not fit member sHat"});
    cases.back().data.iCountAvatar = 2;
    // Just this one array is shorter than the count of 2, so the error has to name sHat and not
    // another avatar array.
    cases.back().data.sHat.resize(1);
    cases.push_back({"short text array", Fresh(), "member sSpeechBubbleText"});
    cases.back().data.iCountSpeechBubble = 3;
    // sSpeechBubble still has all its slots; the count of 3 must be held against the text array
    // beside it too.
    cases.back().data.sSpeechBubbleText.clear();
    for (const auto& c : cases) {
        auto back = SSaveDataFromBase64(SSaveDataToBase64(c.data));
        ASSERT_FALSE(back) << c.name;
        EXPECT_NE(back.error().find(c.reason), std::string::npos) << c.name << ": " << back.error();
    }

    const NrbfMemberSpec members[] = {{"iCountAvatar", NrbfBinaryType::Primitive, NrbfPrimitiveType::Int32}};
    // This record also lacks nearly every member, but the class name is checked first, so the
    // error is about the class.
    NrbfWriter other("L", "ASaveData", members);
    other.WriteInt32(0);
    auto wrongClass = DeserializeSSaveData(other.Finish().Written());
    ASSERT_FALSE(wrongClass);
    EXPECT_NE(wrongClass.error().find("holds a ASaveData, expected SSaveData"), std::string::npos) << wrongClass.error();

    // With the right class name the reader gets past iCountAvatar and stops at the next member it
    // needs.
    NrbfWriter partial("L", "SSaveData", members);
    partial.WriteInt32(0);
    auto missing = DeserializeSSaveData(partial.Finish().Written());
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("member iCountEtc is missing"), std::string::npos) << missing.error();

    // Enough members, in order, for the reader to reach sHairBack, which is declared here as an
    // Int32 array.
    const NrbfMemberSpec typed[] = {
        {"iCountAvatar", NrbfBinaryType::Primitive, NrbfPrimitiveType::Int32},
        {"iCountEtc", NrbfBinaryType::Primitive, NrbfPrimitiveType::Int32},
        {"iCountPet", NrbfBinaryType::Primitive, NrbfPrimitiveType::Int32},
        {"iCountSpeechBubble", NrbfBinaryType::Primitive, NrbfPrimitiveType::Int32},
        {"iCountFont", NrbfBinaryType::Primitive, NrbfPrimitiveType::Int32},
        {"iBackgroundIndex", NrbfBinaryType::Primitive, NrbfPrimitiveType::Int32},
        {"sHairBack", NrbfBinaryType::PrimitiveArray, NrbfPrimitiveType::Int32},
    };
    std::vector<int32_t> ints = {1, 2};
    NrbfWriter ill("L", "SSaveData", typed);
    // One value for each of the six Int32 members, all 0. With no avatar in use the array is still
    // checked, so element types are judged apart from the counts.
    for (int i = 0; i < 6; ++i) ill.WriteInt32(0);
    ill.WriteInt32Array(ints);
    auto illTyped = DeserializeSSaveData(ill.Finish().Written());
    ASSERT_FALSE(illTyped);
    EXPECT_NE(illTyped.error().find("sHairBack holds an element that is not a string"), std::string::npos) << illTyped.error();
}

// Every array of the record, with its full length.
std::vector<size_t> Lengths(const SSaveData& d) {
    // The order of the entries is fixed, so two results can be compared place by place. An array
    // added to the record has to be added here as well, or its length goes unchecked.
    std::vector<size_t> out;
    for (auto p : kSSaveDataAvatarParts) out.push_back((d.*p).size());
    for (auto p : kSSaveDataAvatarColors) out.push_back((d.*p).size());
    for (auto p : kSSaveDataAvatarMirrors) out.push_back((d.*p).size());
    for (auto p : kSSaveDataAvatarLayers) out.push_back((d.*p).size());
    for (const auto* v : {&d.iAvatarX, &d.iAvatarY}) out.push_back(v->size());
    out.push_back(d.bMAvatar.size());
    for (const auto* v : {&d.sEtc, &d.sPet, &d.sSpeechBubble, &d.sSpeechBubbleText, &d.sFont}) out.push_back(v->size());
    for (const auto* v : {&d.iEtcX, &d.iPetX, &d.iSpeechBubbleX, &d.iFontX, &d.iEtcY, &d.iPetY, &d.iSpeechBubbleY, &d.iFontY})
        out.push_back(v->size());
    for (const auto* v : {&d.bMEtc, &d.bMPet, &d.bMSpeechBubble, &d.bMFont}) out.push_back(v->size());
    return out;
}

std::vector<size_t> FullLengths() { return Lengths(Fresh()); }

/// Composed(), with every array cut to its count, as a writer that stores only what is used would.
SSaveData CutToCounts() {
    // The new sizes must match the counts set in Composed(): two avatars, two etc items, one
    // speech bubble, and no pets or fonts, whose arrays become empty. Cutting below a count would
    // make the record one that is refused.
    SSaveData d = Composed();
    for (auto p : kSSaveDataAvatarParts) (d.*p).resize(2);
    for (auto p : kSSaveDataAvatarColors) (d.*p).resize(2);
    for (auto p : kSSaveDataAvatarMirrors) (d.*p).resize(2);
    for (auto p : kSSaveDataAvatarLayers) (d.*p).resize(2);
    d.iAvatarX.resize(2), d.iAvatarY.resize(2), d.bMAvatar.resize(2);
    d.sEtc.resize(2), d.iEtcX.resize(2), d.iEtcY.resize(2), d.bMEtc.resize(2);
    d.sSpeechBubble.resize(1), d.sSpeechBubbleText.resize(1), d.iSpeechBubbleX.resize(1), d.iSpeechBubbleY.resize(1);
    d.bMSpeechBubble.resize(1);
    for (auto* v : {&d.sPet, &d.sFont}) v->clear();
    for (auto* v : {&d.iPetX, &d.iFontX, &d.iPetY, &d.iFontY}) v->clear();
    for (auto* v : {&d.bMPet, &d.bMFont}) v->clear();
    return d;
}

TEST(SSaveDataTest, EveryArrayOfARecordReadComesBackAtItsFullLength) {
    struct Case {
        const char* name;
        SSaveData data;
    };
    std::vector<Case> cases;
    cases.push_back({"every array cut to its count", CutToCounts()});
    cases.push_back({"one part code shorter", Composed()});
    // Two entries are just enough for the two avatars, so a short array is accepted as long as it
    // covers its count.
    cases.back().data.sHat.resize(2);
    cases.push_back({"a letter name array with no entries", Composed()});
    cases.back().data.sFont.clear();
    cases.push_back({"a mirror array of one", Composed()});
    cases.back().data.bMPet.resize(1);
    cases.push_back({"avatar positions of one", Fresh()});
    cases.back().data.iCountAvatar = 1;
    cases.back().data.iAvatarX.resize(1), cases.back().data.iAvatarY.resize(1), cases.back().data.bMAvatar.resize(1);
    cases.push_back({"arrays longer than a scene holds", Composed()});
    // Too long is accepted as well: 400 entries come back as 150 and 9 as 5, since the counts do
    // not reach the extra ones.
    cases.back().data.sEtc.resize(400, std::string("B0010")), cases.back().data.bMAvatar.resize(9, true);
    for (const auto& c : cases) {
        auto back = SSaveDataFromBase64(SSaveDataToBase64(c.data));
        ASSERT_TRUE(back) << c.name << ": " << back.error();
        // Short arrays are filled up and long ones cut, so code that uses a scene can index every
        // slot without looking at the array's length.
        EXPECT_EQ(Lengths(*back), FullLengths()) << c.name;
        // What the counts cover is read as written.
        EXPECT_EQ(back->iCountAvatar, c.data.iCountAvatar) << c.name;
        EXPECT_EQ(back->iCountEtc, c.data.iCountEtc) << c.name;
        for (int i = 0; i < c.data.iCountAvatar; ++i) {
            EXPECT_EQ(back->sEyebrow[size_t(i)], c.data.sEyebrow[size_t(i)]) << c.name;
            EXPECT_EQ(back->iAvatarX[size_t(i)], c.data.iAvatarX[size_t(i)]) << c.name;
        }
        for (int i = 0; i < c.data.iCountEtc; ++i) EXPECT_EQ(back->sEtc[size_t(i)], c.data.sEtc[size_t(i)]) << c.name;
        // A record read is written out whole and reads back the same.
        auto again = SSaveDataFromBase64(SSaveDataToBase64(*back));
        ASSERT_TRUE(again) << c.name;
        // Filling and cutting happen once: a scene already at full length passes through a second
        // round trip unchanged.
        EXPECT_EQ(*again, *back) << c.name;
    }
    // Cut to its counts, a composed scene reads back as the composed scene itself.
    auto cut = SSaveDataFromBase64(SSaveDataToBase64(CutToCounts()));
    ASSERT_TRUE(cut);
    // This holds because the slots added on reading get the same defaults that Fresh() gives,
    // null, 0 and false.
    EXPECT_EQ(*cut, Composed());
}

TEST(SSaveDataTest, RejectsCountsBeyondWhatASceneHolds) {
    // Arrays long enough for the count, but more than the editor places: never taken.
    SSaveData avatars = Fresh();
    // Six slots for six avatars, so the count fits its arrays and a separate upper bound has to
    // refuse it. The pets below do the same with 151 against 150.
    avatars.InitAvatars(6);
    avatars.iCountAvatar = 6;
    SSaveData pets = Fresh();
    pets.InitItems(151);
    pets.iCountPet = 151;
    for (const SSaveData& d : {avatars, pets}) {
        auto back = SSaveDataFromBase64(SSaveDataToBase64(d));
        ASSERT_FALSE(back);
        EXPECT_NE(back.error().find("a scene holds"), std::string::npos) << back.error();
    }
}

TEST(SSaveDataTest, RejectsEveryTruncationOfAStoredScene) {
    GrowingBuffer out = SerializeSSaveData(Composed());
    auto written = out.Written();
    // Tries every proper prefix, from no bytes at all to the message lacking just its MessageEnd.
    // The view points into the buffer, which has to stay alive through the loop.
    for (size_t n = 0; n < written.size(); ++n) ASSERT_FALSE(DeserializeSSaveData(written.first(n))) << n;
    // The complete message is accepted, so the refusals above come from the missing bytes and not
    // from the scene.
    EXPECT_TRUE(DeserializeSSaveData(written));
}

} // namespace
