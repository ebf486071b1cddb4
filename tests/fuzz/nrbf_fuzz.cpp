// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the saved-record decoders: as a raw [MS-NRBF] stream, as both records,
// and as slot text through Base64. Anything may be refused; nothing may crash, hang or run away.
// Run: pomwick_nrbf_fuzz -max_len=8192 tests/fuzz/corpus

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "avatar/a_save_data.h"
#include "storage/base64.h"
#include "storage/nrbf_reader.h"
#include "storage/s_save_data.h"

namespace {

// Walks what the reader built, so a bad node index or a missing value would show.
void Touch(const NrbfMessage& m) {
    size_t sum = m.Root().values.size();
    for (const auto& n : m.nodes) {
        if (n.kind == NrbfNode::Kind::Object) sum += m.ClassOf(n).memberNames.size();
        for (const auto& v : n.values)
            if (v.kind == NrbfValue::Kind::Node && v.node >= m.nodes.size()) std::abort();
    }
    if (m.length == 0 || sum == SIZE_MAX) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    if (auto m = ReadNrbf(bytes)) Touch(*m);

    if (auto a = DeserializeASaveData(bytes)) {
        // A record that was read writes out to a message that reads back as the same record.
        auto again = DeserializeASaveData(SerializeASaveData(*a).Whole());
        if (!again || !(*again == *a)) std::abort();
    }
    if (auto s = DeserializeSSaveData(bytes)) {
        auto again = DeserializeSSaveData(SerializeSSaveData(*s).Whole());
        if (!again || !(*again == *s)) std::abort();
    }

    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto decoded = Base64Decode(text)) {
        if (Base64Encode(*decoded) != text) std::abort(); // strict decoding has one text per byte string
        (void)ASaveDataFromBase64(text);
    }
    return 0;
}
