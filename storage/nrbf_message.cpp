// SPDX-License-Identifier: MIT
#include "storage/nrbf_message.h"

// Finds a member by scanning the class's name list, whose positions match the object's values;
// non-objects and unknown names give nullptr.
const NrbfValue* NrbfMessage::FindMember(const NrbfNode& object, std::string_view name) const {
    if (object.kind != NrbfNode::Kind::Object) return nullptr;
    const auto& names = classes[object.classIndex].memberNames;
    for (size_t i = 0; i < names.size() && i < object.values.size(); ++i)
        if (names[i] == name) return &object.values[i];
    return nullptr;
}
