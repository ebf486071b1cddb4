// SPDX-License-Identifier: MIT
#include "avatar/a_save_data.h"

#include <vector>

#include "storage/base64.h"
#include "storage/nrbf_reader.h"
#include "storage/nrbf_record_view.h"
#include "storage/nrbf_writer.h"
#include "storage/record_layout.h"

namespace {

// Converts an avatar record to the Base64 text of a slot and back. Writing builds one message from
// a member table and the values; reading decodes the text, finds the root record and looks each
// value up by name, stopping at the first error. The table here and the write loops must list the
// groups in the same order (codes, colours, mirrors, layers), because values are written without
// their names.
std::vector<NrbfMemberSpec> MakeMembers() {
    std::vector<NrbfMemberSpec> m;
    for (auto name : kAvatarPartMembers) m.push_back({name, NrbfBinaryType::String});
    for (auto name : kAvatarColorMembers) m.push_back({name, NrbfBinaryType::Primitive, NrbfPrimitiveType::Int32});
    for (auto name : kAvatarMirrorMembers) m.push_back({name, NrbfBinaryType::Primitive, NrbfPrimitiveType::Boolean});
    for (auto name : kAvatarLayerMembers) m.push_back({name, NrbfBinaryType::Primitive, NrbfPrimitiveType::Int32});
    return m;
}

// Built on the first call and shared by later ones; C++ makes this initialisation thread-safe.
const std::vector<NrbfMemberSpec>& Members() {
    static const std::vector<NrbfMemberSpec> members = MakeMembers();
    return members;
}

} // namespace

GrowingBuffer SerializeASaveData(const ASaveData& data) {
    NrbfWriter w(kRecordLibraryName, kASaveDataClassName, Members());
    for (auto p : kASaveDataParts) w.WriteString(data.*p);
    for (auto p : kASaveDataColors) w.WriteInt32(data.*p);
    for (auto p : kASaveDataMirrors) w.WriteBool(data.*p);
    for (auto p : kASaveDataLayers) w.WriteInt32(data.*p);
    return w.Finish();
}

pw::Result<ASaveData> DeserializeASaveData(std::span<const uint8_t> bytes) {
    auto message = ReadNrbf(bytes);
    if (!message) return pw::Error{message.error()};
    auto view = NrbfRecordView::Root(*message, kASaveDataClassName);
    if (!view) return pw::Error{view.error()};

    // Filled locally, so a member that fails to read returns its error and never a half-filled
    // record.
    ASaveData data;
    for (size_t i = 0; i < kASaveDataParts.size(); ++i) {
        // Name i and member pointer i must mean the same member, so both lists have to keep one
        // order.
        auto v = view->String(kAvatarPartMembers[i]);
        if (!v) return pw::Error{v.error()};
        data.*kASaveDataParts[i] = std::move(*v);
    }
    for (size_t i = 0; i < kASaveDataColors.size(); ++i) {
        auto v = view->Int32(kAvatarColorMembers[i]);
        if (!v) return pw::Error{v.error()};
        data.*kASaveDataColors[i] = *v;
    }
    for (size_t i = 0; i < kASaveDataMirrors.size(); ++i) {
        auto v = view->Bool(kAvatarMirrorMembers[i]);
        if (!v) return pw::Error{v.error()};
        data.*kASaveDataMirrors[i] = *v;
    }
    for (size_t i = 0; i < kASaveDataLayers.size(); ++i) {
        auto v = view->Int32(kAvatarLayerMembers[i]);
        if (!v) return pw::Error{v.error()};
        data.*kASaveDataLayers[i] = *v;
    }
    return data;
}

std::string ASaveDataToBase64(const ASaveData& data) {
    // Whole() includes the zeros after MessageEnd, so they become part of the text too.
    return Base64Encode(SerializeASaveData(data).Whole());
}

pw::Result<ASaveData> ASaveDataFromBase64(std::string_view text) {
    auto bytes = Base64Decode(text);
    if (!bytes) return pw::Error{bytes.error()};
    return DeserializeASaveData(*bytes);
}
