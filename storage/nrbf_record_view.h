// SPDX-License-Identifier: MIT
#pragma once
// Typed access by member name to the root object of a read message, for decoding records.
// Each accessor checks the value's actual type, so a stream from another writer may declare
// members differently (boxed, as Object) as long as the values fit.

#include <string_view>
#include <vector>

#include "platform/base/result.h"
#include "storage/nrbf_message.h"

class NrbfRecordView {
public:
    /// The message's root, which must be an object of class `className`.
    static pw::Result<NrbfRecordView> Root(const NrbfMessage& message, std::string_view className);

    pw::Result<int32_t> Int32(std::string_view member) const;
    pw::Result<bool> Bool(std::string_view member) const;
    pw::Result<NullableString> String(std::string_view member) const;
    // One-dimensional, zero-based arrays; a null array reads as empty.
    pw::Result<std::vector<NullableString>> StringArray(std::string_view member) const;
    pw::Result<std::vector<int32_t>> Int32Array(std::string_view member) const;
    pw::Result<std::vector<bool>> BoolArray(std::string_view member) const;

private:
    NrbfRecordView(const NrbfMessage& m, const NrbfNode& n) : m_message(&m), m_object(&n) {}
    pw::Result<const NrbfValue*> Member(std::string_view member) const;
    pw::Result<const NrbfNode*> Array(std::string_view member) const; // nullptr for null
    pw::Error Bad(std::string_view member, std::string_view what) const;

    const NrbfMessage* m_message;
    const NrbfNode* m_object;
};
