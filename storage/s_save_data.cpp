// SPDX-License-Identifier: MIT
#include "storage/s_save_data.h"

#include <algorithm>
#include <variant>

#include "storage/base64.h"
#include "storage/nrbf_reader.h"
#include "storage/nrbf_record_view.h"
#include "storage/nrbf_writer.h"
#include "storage/record_layout.h"

namespace {

using Counts = int32_t SSaveData::*;
using Array = std::variant<SSaveData::Strings SSaveData::*, SSaveData::Ints SSaveData::*, SSaveData::Bools SSaveData::*>;

// One stored array: its name in the stream, its place in SSaveData and the count that bounds it.
// The same rows drive the member list, the writer and the reader, so a change to a row reaches all
// three together.
struct ArrayMember {
    std::string_view name;
    Array array;
    Counts count; // the count that indexes this array
};

/// The length every array of a count's kind has in a record the editor works on.
size_t FullLength(Counts count) {
    return count == &SSaveData::iCountAvatar ? size_t(kSSaveDataAvatarLength) : size_t(kSSaveDataObjectLength);
}

// The writer puts these ahead of every array, in this order. The first five bound arrays;
// iBackgroundIndex bounds none, so its value is read without a range check here.
constexpr std::array<std::pair<std::string_view, Counts>, 6> kScalars = {{
    {"iCountAvatar", &SSaveData::iCountAvatar},
    {"iCountEtc", &SSaveData::iCountEtc},
    {"iCountPet", &SSaveData::iCountPet},
    {"iCountSpeechBubble", &SSaveData::iCountSpeechBubble},
    {"iCountFont", &SSaveData::iCountFont},
    {"iBackgroundIndex", &SSaveData::iBackgroundIndex},
}};

// Members 7 to 75 in stored order.
std::vector<ArrayMember> MakeArrays() {
    // The four loops give 20 + 3 + 20 + 6 = 49 rows and the lines after them 20 more. With the 6
    // scalars in front that makes 75 members.
    std::vector<ArrayMember> a;
    constexpr Counts avatars = &SSaveData::iCountAvatar;
    // Name i and pointer i are expanded from the same X-list, so one index pairs them correctly.
    for (size_t i = 0; i < kAvatarPartMembers.size(); ++i) a.push_back({kAvatarPartMembers[i], kSSaveDataAvatarParts[i], avatars});
    for (size_t i = 0; i < kAvatarColorMembers.size(); ++i) a.push_back({kAvatarColorMembers[i], kSSaveDataAvatarColors[i], avatars});
    for (size_t i = 0; i < kAvatarMirrorMembers.size(); ++i) a.push_back({kAvatarMirrorMembers[i], kSSaveDataAvatarMirrors[i], avatars});
    for (size_t i = 0; i < kAvatarLayerMembers.size(); ++i) a.push_back({kAvatarLayerMembers[i], kSSaveDataAvatarLayers[i], avatars});
    // From here the rows are paired by hand. The compiler checks only the element type, so
    // swapping iEtcX and iEtcY would still build but store the columns under each other's names.
    a.push_back({"sEtc", &SSaveData::sEtc, &SSaveData::iCountEtc});
    a.push_back({"sPet", &SSaveData::sPet, &SSaveData::iCountPet});
    a.push_back({"sSpeechBubble", &SSaveData::sSpeechBubble, &SSaveData::iCountSpeechBubble});
    // Shares its count with sSpeechBubble, so the reader holds both arrays to iCountSpeechBubble.
    a.push_back({"sSpeechBubbleText", &SSaveData::sSpeechBubbleText, &SSaveData::iCountSpeechBubble});
    a.push_back({"sFont", &SSaveData::sFont, &SSaveData::iCountFont});
    a.push_back({"iAvatarX", &SSaveData::iAvatarX, avatars});
    a.push_back({"iEtcX", &SSaveData::iEtcX, &SSaveData::iCountEtc});
    a.push_back({"iPetX", &SSaveData::iPetX, &SSaveData::iCountPet});
    a.push_back({"iSpeechBubbleX", &SSaveData::iSpeechBubbleX, &SSaveData::iCountSpeechBubble});
    a.push_back({"iFontX", &SSaveData::iFontX, &SSaveData::iCountFont});
    a.push_back({"iAvatarY", &SSaveData::iAvatarY, avatars});
    a.push_back({"iEtcY", &SSaveData::iEtcY, &SSaveData::iCountEtc});
    a.push_back({"iPetY", &SSaveData::iPetY, &SSaveData::iCountPet});
    a.push_back({"iSpeechBubbleY", &SSaveData::iSpeechBubbleY, &SSaveData::iCountSpeechBubble});
    a.push_back({"iFontY", &SSaveData::iFontY, &SSaveData::iCountFont});
    a.push_back({"bMAvatar", &SSaveData::bMAvatar, avatars});
    a.push_back({"bMEtc", &SSaveData::bMEtc, &SSaveData::iCountEtc});
    a.push_back({"bMPet", &SSaveData::bMPet, &SSaveData::iCountPet});
    a.push_back({"bMSpeechBubble", &SSaveData::bMSpeechBubble, &SSaveData::iCountSpeechBubble});
    a.push_back({"bMFont", &SSaveData::bMFont, &SSaveData::iCountFont});
    return a;
}

// Built on the first call and kept for the rest of the run; callers share one table.
const std::vector<ArrayMember>& Arrays() {
    static const std::vector<ArrayMember> arrays = MakeArrays();
    return arrays;
}

// Chooses the stored type from the kind of pointer the variant holds. The name stays empty for
// Members() to fill in. A new alternative in Array needs an overload here, or std::visit does not
// compile.
struct SpecOf {
    NrbfMemberSpec operator()(SSaveData::Strings SSaveData::*) const { return {{}, NrbfBinaryType::StringArray}; }
    NrbfMemberSpec operator()(SSaveData::Ints SSaveData::*) const {
        return {{}, NrbfBinaryType::PrimitiveArray, NrbfPrimitiveType::Int32};
    }
    NrbfMemberSpec operator()(SSaveData::Bools SSaveData::*) const {
        return {{}, NrbfBinaryType::PrimitiveArray, NrbfPrimitiveType::Boolean};
    }
};

// The declared layout: scalars first, then the rows of Arrays(). SerializeSSaveData must write its
// values in this same order, which it does by walking the same two tables.
const std::vector<NrbfMemberSpec>& Members() {
    static const std::vector<NrbfMemberSpec> members = [] {
        std::vector<NrbfMemberSpec> m;
        for (const auto& [name, _] : kScalars) m.push_back({name, NrbfBinaryType::Primitive, NrbfPrimitiveType::Int32});
        for (const auto& a : Arrays()) {
            NrbfMemberSpec entry = std::visit(SpecOf{}, a.array);
            entry.name = a.name;
            m.push_back(entry);
        }
        return m;
    }();
    return members;
}

// One generic lambda serves all three alternatives, since each is a vector with size().
size_t LengthOf(const SSaveData& d, const Array& a) {
    return std::visit([&](auto member) { return (d.*member).size(); }, a);
}

} // namespace

// A negative length counts as 0 and leaves the arrays empty. assign replaces old elements too,
// where resize would keep them. iCountAvatar is not touched.
void SSaveData::InitAvatars(int iLength) {
    auto n = static_cast<size_t>(iLength < 0 ? 0 : iLength);
    for (auto p : kSSaveDataAvatarParts) (this->*p).assign(n, NullableString{});
    for (auto p : kSSaveDataAvatarColors) (this->*p).assign(n, 0);
    for (auto p : kSSaveDataAvatarMirrors) (this->*p).assign(n, false);
    for (auto p : kSSaveDataAvatarLayers) (this->*p).assign(n, 0);
    iAvatarX.assign(n, 0);
    iAvatarY.assign(n, 0);
    bMAvatar.assign(n, false);
}

// Treats a negative length as InitAvatars does and leaves the four object counts alone. The loops
// go over pointers so that the members themselves are filled, not copies.
void SSaveData::InitItems(int iLength) {
    auto n = static_cast<size_t>(iLength < 0 ? 0 : iLength);
    for (auto* s : {&sEtc, &sPet, &sSpeechBubble, &sSpeechBubbleText, &sFont}) s->assign(n, NullableString{});
    for (auto* i : {&iEtcX, &iPetX, &iSpeechBubbleX, &iFontX, &iEtcY, &iPetY, &iSpeechBubbleY, &iFontY}) i->assign(n, 0);
    for (auto* b : {&bMEtc, &bMPet, &bMSpeechBubble, &bMFont}) b->assign(n, false);
}

// Counts and arrays go out as they stand, without a check against each other. A record with
// iCountAvatar = 6 would be written, but DeserializeSSaveData would refuse it.
GrowingBuffer SerializeSSaveData(const SSaveData& data) {
    NrbfWriter w(kRecordLibraryName, kSSaveDataClassName, Members());
    for (const auto& [_, member] : kScalars) w.WriteInt32(data.*member);
    for (const auto& a : Arrays()) {
        std::visit([&](auto member) {
            const auto& v = data.*member;
            using V = std::decay_t<decltype(v)>;
            // Only the branch for the vector type at hand is compiled, so each writer call sees
            // just the type it takes.
            if constexpr (std::is_same_v<V, SSaveData::Strings>) w.WriteStringArray(v);
            else if constexpr (std::is_same_v<V, SSaveData::Ints>) w.WriteInt32Array(v);
            else w.WriteBoolArray(v);
        }, a.array);
    }
    return w.Finish();
}

// Stops at the first problem and returns its error; the partly filled record is dropped, so a
// caller gets a complete record or none.
pw::Result<SSaveData> DeserializeSSaveData(std::span<const uint8_t> bytes) {
    auto message = ReadNrbf(bytes);
    if (!message) return pw::Error{message.error()};
    auto view = NrbfRecordView::Root(*message, kSSaveDataClassName);
    if (!view) return pw::Error{view.error()};

    SSaveData data;
    // Must run before the arrays are read, because each array is checked against a count taken
    // from here.
    for (const auto& [name, member] : kScalars) {
        auto v = view->Int32(name);
        if (!v) return pw::Error{v.error()};
        data.*member = *v;
    }
    for (const auto& a : Arrays()) {
        // The visitor returns nothing, so a failed read is carried out of it in this string; empty
        // means the array was read.
        std::string error;
        std::visit([&](auto member) {
            using V = std::decay_t<decltype(data.*member)>;
            // Called on the spot, so that read takes the result type of whichever branch fits the
            // member.
            auto read = [&] {
                if constexpr (std::is_same_v<V, SSaveData::Strings>) return view->StringArray(a.name);
                else if constexpr (std::is_same_v<V, SSaveData::Ints>) return view->Int32Array(a.name);
                else return view->BoolArray(a.name);
            }();
            if (read) data.*member = std::move(*read);
            else error = read.error();
        }, a.array);
        if (!error.empty()) return pw::Error{error};
        int32_t count = data.*a.count;
        // The length is taken before the resize below. For avatars full is 5: count 3 with length
        // 4 passes and the array grows to 5; count 5 with length 4 fails, as does count 6 with
        // length 8, since min(8, 5) is 5.
        const size_t length = LengthOf(data, a.array), full = FullLength(a.count);
        if (count < 0 || static_cast<size_t>(count) > std::min(length, full))
            return pw::fail("SSaveData: count ", std::to_string(count), " does not fit member ", a.name, " of length ",
                            std::to_string(length), " (a scene holds ", std::to_string(full), ")");
        // Another writer may store arrays cut after their count (or longer than a scene holds);
        // the editor fills and saves a record up to its own limits, so every array gets exactly
        // its full length here, the one place a record is read, and nothing later meets a short one.
        std::visit([&](auto member) { (data.*member).resize(full); }, a.array);
    }
    return data;
}

std::string SSaveDataToBase64(const SSaveData& data) {
    return Base64Encode(SerializeSSaveData(data).Whole());
}

// Passes on a decoding error unchanged. It sets no limit on the text's size;
// SSaveLoadController::DecodeScene tests that before calling.
pw::Result<SSaveData> SSaveDataFromBase64(std::string_view text) {
    auto bytes = Base64Decode(text);
    if (!bytes) return pw::Error{bytes.error()};
    return DeserializeSSaveData(*bytes);
}
